// The action states' handlers by id: the states of the hiding places, the
// moves between them, the steps and slides, the zooms, the jumps, the
// knock-backs, the defeats, the rides and the tutorial. Ids without handlers
// here do nothing.
#include "game/fighter/zp/zp.h"

using namespace ZpAction;

// Routes a state id to its handler through four independent tables: Init, Check, Exec and Exit.
// Ids that behave alike in one table share a handler there and may still part ways in another, so
// a change to a shared handler reaches every id listed above it. The tables hold no state of their
// own; apart from CarShared, which clears three fields in place, they only pass control on. An id
// left out of a table falls to its default and does nothing in that step, without a message.
void CZp::StateInit(int32_t id) {
    switch (id) {
        case BaseStart: InitBaseStart(); break;
        case BaseWait: InitBaseWait(); break;
        case BaseAppear: InitBaseAppear(); break;
        case BaseAttack: InitBaseAttack(); break;
        case BaseHide: InitBaseHide(); break;
        case MoveShared: InitMoveShared(); break;
        case MoveCurrent: InitMoveCurrent(); break;
        case MoveNext: InitMoveNext(); break;
        case MoveNear: InitMoveNear(); break;
        case MoveRecover: InitMoveRecover(); break;
        case MoveLoop: InitMoveLoop(); break;
        case MoveHide: InitMoveHide(); break;
        case MoveTurn: InitMoveTurn(); break;
        case MoveTurnSoon: InitMoveTurnSoon(); break;
        // Both damage states begin the same way and also share their Exec handler; only StateCheck
        // tells them apart, with CheckBaseDamage and CheckMoveDamage. A difference in how they
        // begin would need a split here.
        case BaseDamage:
        case MoveDamage: InitMoveDamage(); break;
        case Step: InitStep(); break;
        case SideStep: InitSideStep(); break;
        case Zoom: InitZoom(); break;
        case QuickZoomStart: InitQuickZoomStart(); break;
        case QuickZoomLoop: InitQuickZoomLoop(); break;
        case QuickZoomEnd: InitQuickZoomEnd(); break;
        case HideTable: InitHideTable(); break;
        case SlideStart: InitSlideStart(); break;
        case SlideLoop: InitSlideLoop(); break;
        case SlideEnd: InitSlideEnd(); break;
        case JumpAttack: InitJumpAttack(); break;
        case CounterAttack: InitCounterAttack(); break;
        case JumpAttackEnd: InitJumpAttackEnd(); break;
        case JumpDefense: InitJumpDefense(); break;
        case CounterDefense: InitCounterDefense(); break;
        case HeadShot: InitHeadShot(); break;
        // GoOffShared and GoOffDown begin through different handlers but then run the same
        // ExecDown, so both Init handlers must leave behind what ExecDown reads.
        case GoOffShared: InitDown(); break;
        case GoOffGuard: InitGoOffGuard(); break;
        case GoOffStart: InitGoOffStart(); break;
        case GoOffEnd: InitGoOffEnd(); break;
        case GoOffDown: InitGoOffDown(); break;
        case GoOffRecover: InitGoOffRecover(); break;
        case GoOffWall: InitGoOffWall(); break;
        case GoOffSmall: InitGoOffSmall(); break;
        case GoOffSpin: InitGoOffSpin(); break;
        case LoseNormal: InitLoseNormal(); break;
        case LoseTimeOut: InitLoseTimeOut(); break;
        case LoseFaceUp: InitLoseFaceUp(); break;
        case LoseFall: InitLoseFall(); break;
        case LoseFix: InitLoseFix(); break;
        case Vanish: InitVanish(); break;
        case CraneAttack: InitCraneAttack(); break;
        case CraneDefense: InitCraneDefense(); break;
        case CraneDamage: InitCraneDamage(); break;
        case CarWait: InitCarWait(); break;
        case CarDamage: InitCarDamage(); break;
        // The whole Init of this state is clearing these three flags. With m_hitEnable at 0,
        // DamageUpdate marks incoming hits as seen and never calls Damage. The state has no Check
        // or Exec case, but it does leave through LoseExit.
        case CarShared: m_hitEnable = m_active = m_routeFlag = 0; break;
        case RopeWait: InitRopeWait(); break;
        case RopeDamage: InitRopeDamage(); break;
        case KibakuStart: InitKibakuStart(); break;
        case KibakuLoop: InitKibakuLoop(); break;
        case KibakuEnd: InitKibakuEnd(); break;
        case Tutorial: InitTutorial(); break;
        default: break;
    }
}

// States missing here, such as MoveTurn, HeadShot and most of the GoOff and Lose groups, have no
// check of their own; what they do each step lies in StateExec alone.
void CZp::StateCheck(int32_t id) {
    switch (id) {
        case BaseStart:
        case BaseWait: CheckBaseWait(); break;
        // BaseAttack borrows this check but has no Exec case, while BaseAppear has its own
        // ExecBaseAppear.
        case BaseAppear:
        case BaseAttack: CheckBaseAppear(); break;
        case BaseHide: CheckBaseHide(); break;
        // These five moves differ only in how they begin. They share this check and ExitMoveShared
        // and have no Exec case, so their running logic belongs in CheckMoveShared.
        case MoveShared:
        case MoveCurrent:
        case MoveNext:
        case MoveNear:
        case MoveRecover: CheckMoveShared(); break;
        case MoveLoop: CheckMoveLoop(); break;
        case MoveHide: CheckMoveHide(); break;
        case BaseDamage: CheckBaseDamage(); break;
        case MoveDamage: CheckMoveDamage(); break;
        case Step: CheckStep(); break;
        case SideStep: CheckSideStep(); break;
        case Zoom: CheckZoom(); break;
        case HideTable: CheckHideTable(); break;
        // JumpAttackEnd is checked like the four jumps, yet it is not among the ids that call
        // ExitPhase(1) in StateExit.
        case JumpAttack:
        case CounterAttack:
        case JumpAttackEnd:
        case JumpDefense:
        case CounterDefense: CheckJump(); break;
        case GoOffEnd: CheckGoOffEnd(); break;
        case Vanish: CheckVanish(); break;
        case CraneAttack: CheckCraneAttack(); break;
        case CraneDefense: CheckCraneDefense(); break;
        // Start and end call the pedal check directly, with no wrapper; only the loop between them
        // has a check of its own.
        case KibakuStart:
        case KibakuEnd: PedalMoveCheck(); break;
        case KibakuLoop: CheckKibakuLoop(); break;
        default: break;
    }
}

// CarWait, RopeWait and LoseFix appear in neither StateCheck nor StateExec: after their Init,
// nothing in these tables acts on them.
void CZp::StateExec(int32_t id) {
    switch (id) {
        case BaseStart:
        case BaseWait: ExecBaseWait(); break;
        case BaseAppear: ExecBaseAppear(); break;
        case BaseHide: ExecBaseHide(); break;
        case MoveLoop: ExecMoveLoop(); break;
        case MoveTurn: ExecMoveTurn(); break;
        // This state has no Check case, so PopOrIdle is all it does after its Init.
        case MoveTurnSoon: PopOrIdle(); break;
        // ExecTrackIdlePop serves twelve states: these six and the six from GoOffGuard to Tutorial
        // further down. A special case for one of them belongs in a separate handler, not in the
        // shared one.
        case MoveHide:
        case BaseDamage:
        case MoveDamage:
        case Step:
        case SlideStart:
        case SlideEnd: ExecTrackIdlePop(); break;
        case QuickZoomStart: ExecQuickZoomStart(); break;
        case SideStep: ExecSideStep(); break;
        case Zoom: ExecZoom(); break;
        case QuickZoomLoop: ExecQuickZoomLoop(); break;
        case QuickZoomEnd: ExecQuickZoomEnd(); break;
        case HideTable: ExecHideTable(); break;
        case SlideLoop: ExecSlideLoop(); break;
        case JumpAttack:
        case CounterAttack: ExecJumpAttack(); break;
        case JumpAttackEnd: ExecJumpAttackEnd(); break;
        case JumpDefense:
        case CounterDefense: ExecJumpDefense(); break;
        case HeadShot: ExecHeadShot(); break;
        case GoOffShared:
        case GoOffDown: ExecDown(); break;
        case GoOffStart: ExecGoOffStart(); break;
        case GoOffEnd: ExecGoOffEnd(); break;
        case GoOffRecover: ExecPhaseIdlePop(); break;
        case GoOffWall: ExecGoOffWall(); break;
        case GoOffSmall:
        case GoOffSpin: ExecGoOffBlow(); break;
        case LoseNormal: ExecLoseNormal(); break;
        // These two run the end test alone, whereas LoseNormal and LoseFall have Exec handlers of
        // their own.
        case LoseTimeOut:
        case LoseFaceUp: LoseEndTest(); break;
        case LoseFall: ExecLoseFall(); break;
        case Vanish: ExecVanish(); break;
        case CraneAttack:
        case CraneDefense: CraneAimBlend(); break;
        case CraneDamage: ExecCraneDamage(); break;
        case GoOffGuard:
        case CarDamage:
        case RopeDamage:
        case KibakuStart:
        case KibakuEnd:
        case Tutorial: ExecTrackIdlePop(); break;
        case KibakuLoop: ExecKibakuLoop(); break;
        default: break;
    }
}

// Exit handlers are listed only for states that have something to undo or finish. A state whose
// Init or Exec starts something that must not outlive it needs a case here.
void CZp::StateExit(int32_t id) {
    switch (id) {
        case MoveShared:
        case MoveCurrent:
        case MoveNext:
        case MoveNear:
        case MoveRecover: ExitMoveShared(); break;
        case Step: ExitStep(); break;
        case SlideStart: ExitSlideStart(); break;
        case SlideEnd: ExitSlideEnd(); break;
        // QuickZoomStart is kept out of this group because it leaves through its own handler; the
        // loop and end phases leave as the plain Zoom does.
        case Zoom:
        case QuickZoomLoop:
        case QuickZoomEnd: ExitZoomEffect(); break;
        case QuickZoomStart: ExitQuickZoomStart(); break;
        // The attack and defense jumps and GoOffRecover pass 1 to ExitPhase, the two blow states
        // below pass 2. A new state in either group must pick the number that fits its phases.
        case JumpAttack:
        case CounterAttack:
        case JumpDefense:
        case CounterDefense:
        case GoOffRecover: ExitPhase(1); break;
        case GoOffSmall:
        case GoOffSpin: ExitPhase(2); break;
        case GoOffStart: ExitGoOffStart(); break;
        case GoOffEnd: ExitGoOffEnd(); break;
        // LoseFall and LoseFix are absent, so leaving them does not run LoseExit, while CarShared,
        // which is no Lose state, does run it.
        case LoseNormal:
        case LoseTimeOut:
        case LoseFaceUp:
        case CarShared: LoseExit(); break;
        default: break;
    }
}
