/*
 * Checks a tree of tasks that a system walks in four passes: the order of hooks, the flags that
 * leave hooks or children out, killing, deletion, lookup by id and zero-filled allocation. A
 * recording task writes its hooks, kills and destruction to a log, and the tests compare that log
 * with exact sequences. Killing only marks a task; it stays linked, and its pointer stays usable,
 * until a delete pass or the system's destructor frees it. Tests therefore read a task before the
 * delete pass that removes it, and the log has to outlive the system.
 */
#include "framework/task/task.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "tests/support/debug_capture.h"

namespace {

using Log = std::vector<std::string>;

// A task that writes "<event>:<name>" to a log for every hook, Kill and its
// destruction, and runs an optional action inside a hook.
class Rec : public MlTask {
public:
    using Action = std::function<void(Rec&)>;

    Rec(MlTaskSystem* system, std::string name, Log* log)
        : MlTask(system), m_name(std::move(name)), m_log(log) {}
    Rec(MlTask* parent, std::string name, Log* log)
        : MlTask(parent), m_name(std::move(name)), m_log(log) {}
    // Runs before the base destructor, so when that one deletes the remaining children, the
    // parent's "~" entry comes before theirs.
    ~Rec() override { Note("~"); }

    void Prepare() override { Hook("Prepare"); }
    void PreparePost() override { Hook("PreparePost"); }
    void Main() override { Hook("Main"); }
    void MainPost() override { Hook("MainPost"); }
    void Draw() override { Hook("Draw"); }
    void DrawPost() override { Hook("DrawPost"); }
    void Finish() override { Hook("Finish"); }
    void FinishPost() override { Hook("FinishPost"); }
    // A zero answer makes the waiting delete pass keep the killed subtree for a later try.
    int CanDelete() override {
        Note("CanDelete");
        return canDelete;
    }
    void Kill() override {
        Note("Kill");
        // The base call does the marking; without it the task would be logged as killed but stay
        // live.
        MlTask::Kill();
    }

    std::map<std::string, Action> on;         // hook name -> action run inside it
    std::map<std::string, uint32_t> flagsIn;  // flags seen inside each hook
    std::map<std::string, uint32_t> passIn;   // system's current pass inside each hook
    int canDelete = 1;

private:
    void Hook(const char* hook) {
        Note(hook);
        // Flags and pass are stored before the action runs, so they show what the pass had set up
        // and not what the action changes. A second run of the same hook overwrites them.
        flagsIn[hook] = GetFlags();
        // An inert task has no system to ask, so 99 stands in for the pass.
        passIn[hook] = GetSystem() != nullptr ? GetSystem()->GetCurrentPass() : 99;
        if (auto it = on.find(hook); it != on.end()) it->second(*this);
    }
    void Note(const char* what) { m_log->push_back(std::string(what) + ":" + m_name); }

    std::string m_name;
    Log* m_log;
};

// Entries of the log that start with one of the prefixes, in order.
Log Only(const Log& log, std::initializer_list<const char*> prefixes) {
    Log out;
    for (const auto& e : log) {
        for (const char* p : prefixes) {
            // The colon makes the match cover the whole event name: "Main" selects "Main:B" but
            // not "MainPost:B".
            if (e.rfind(std::string(p) + ":", 0) == 0) {
                out.push_back(e);
                break;
            }
        }
    }
    return out;
}

// One pass as data: the system method that runs it, the names of its hooks before and after the
// children, and the pass number seen inside them.
struct PassCase {
    const char* name;
    void (MlTaskSystem::*run)();
    const char* before;
    const char* after;
    uint32_t pass;
};

// SkipCase refers to these rows by index (0 Prepare, 1 Main, 2 Draw, 3 Finish), so a change of
// order changes what its cases test.
const PassCase kPasses[] = {
    {"Prepare", &MlTaskSystem::RunPrepare, "Prepare", "PreparePost", ML_TASK_PASS_PREPARE},
    {"Main", &MlTaskSystem::RunMain, "Main", "MainPost", ML_TASK_PASS_MAIN},
    {"Draw", &MlTaskSystem::RunDraw, "Draw", "DrawPost", ML_TASK_PASS_DRAW},
    {"Finish", &MlTaskSystem::RunFinish, "Finish", "FinishPost", ML_TASK_PASS_FINISH},
};

// The log is declared before the system so that tasks deleted by the system's
// destructor can still write to it.
class TaskTest : public ::testing::Test {
protected:
    // The system owns the task once it is linked, so tests kill it and let a delete pass or the
    // system's destructor free it.
    Rec* Top(const char* name) { return new Rec(&sys, name, &log); }
    Rec* Child(MlTask* parent, const char* name) { return new Rec(parent, name, &log); }

    // Names of the children of parent in list order; checks every previous link.
    std::vector<MlTask*> Children(MlTask* parent) {
        std::vector<MlTask*> out;
        // The previous link of a first child points to its parent, not to null, so the walk starts
        // from there.
        MlTask* prev = parent;
        for (MlTask* c = parent->GetFirstChild(); c != nullptr; c = c->GetNext()) {
            EXPECT_EQ(c->GetPrev(), prev);
            EXPECT_EQ(c->GetParent(), parent);
            out.push_back(c);
            prev = c;
        }
        return out;
    }
    std::vector<MlTask*> TopLevel() {
        std::vector<MlTask*> out;
        // At top level there is no parent, so the first task's previous link is null.
        MlTask* prev = nullptr;
        for (MlTask* t = sys.GetFirstTask(); t != nullptr; t = t->GetNext()) {
            EXPECT_EQ(t->GetPrev(), prev);
            EXPECT_EQ(t->GetParent(), nullptr);
            out.push_back(t);
            prev = t;
        }
        return out;
    }

    Log log;
    MlTaskSystem sys;
};

TEST_F(TaskTest, ConstructionGivesIdsTagsAndLinksInCreationOrder) {
    EXPECT_EQ(sys.GetTag(), PlMakeTag("BASE"));
    EXPECT_EQ(sys.GetLastId(), 0u);
    Rec* p = Top("P");
    Rec* a = Child(p, "A");
    Rec* b = Child(p, "B");
    Rec* c = Child(p, "C");
    // Ids come from one counter for the whole system, whatever the depth: P takes 1, its children
    // 2 to 4, and Q takes 5.
    Rec* q = Top("Q");
    EXPECT_EQ(p->GetId(), 1u);
    EXPECT_EQ(a->GetId(), 2u);
    EXPECT_EQ(c->GetId(), 4u);
    EXPECT_EQ(q->GetId(), 5u);
    EXPECT_EQ(sys.GetLastId(), 5u);
    EXPECT_EQ(a->GetTag(), PlMakeTag("TASK"));
    EXPECT_EQ(a->GetFlags(), 0u);
    EXPECT_EQ(a->GetStatusWord(), 0u);
    EXPECT_EQ(a->GetSystem(), &sys);
    EXPECT_EQ(Children(p), (std::vector<MlTask*>{a, b, c}));
    EXPECT_EQ(TopLevel(), (std::vector<MlTask*>{p, q}));
}

TEST_F(TaskTest, EachPassRunsHooksBeforeAndAfterChildrenInCreationOrder) {
    Rec* r1 = Top("R1");
    Rec* a = Child(r1, "A");
    Child(a, "A1");
    Child(a, "A2");
    Child(r1, "B");
    Rec* r2 = Top("R2");
    Child(r2, "C");
    for (const PassCase& pc : kPasses) {
        SCOPED_TRACE(pc.name);
        log.clear();
        (sys.*pc.run)();
        const std::string b = pc.before, f = pc.after;
        // A task's after-hook waits for its whole subtree: A1 and A2 both finish before A's
        // after-hook, and only then does B start.
        const Log expected = {b + ":R1", b + ":A", b + ":A1", f + ":A1", b + ":A2",
                              f + ":A2", f + ":A", b + ":B",  f + ":B",  f + ":R1",
                              b + ":R2", b + ":C", f + ":C",  f + ":R2"};
        EXPECT_EQ(log, expected);
        EXPECT_EQ(a->passIn[pc.before], pc.pass);
        EXPECT_EQ(a->passIn[pc.after], pc.pass);
        EXPECT_EQ(sys.GetCurrentPass(), ML_TASK_PASS_NONE);
        // Still 7 after the second, third and fourth pass, which shows that each pass restarts the
        // counter instead of adding to it.
        EXPECT_EQ(sys.GetVisitCount(), 7u);
    }
}

TEST_F(TaskTest, EmptySystemPassesDoNothing) {
    Rec* t = Top("T");
    t->Kill();
    sys.RunMain();
    // T is killed and runs no hook, but the pass still counts it.
    EXPECT_EQ(sys.GetVisitCount(), 1u);
    sys.DeleteKilled();
    ASSERT_EQ(sys.GetFirstTask(), nullptr);
    // The counter of the last pass stays: an empty system runs no pass at all.
    for (const PassCase& pc : kPasses) (sys.*pc.run)();
    sys.DeleteKilled();
    sys.DeleteKilledWhenReady();
    EXPECT_EQ(sys.GetVisitCount(), 1u);
}

// What a pass does to a task carrying these flags: ownRuns stands for both its before-hook and its
// after-hook, childRuns for the hooks of its child.
struct SkipCase {
    uint32_t flags;
    int pass;  // index into kPasses
    bool ownRuns;
    bool childRuns;
};

TEST_F(TaskTest, SkipBitsLeaveOutOwnHooksOrChildren) {
    const SkipCase cases[] = {
        {ML_TASK_SKIP_PREPARE, 0, false, true},
        {ML_TASK_SKIP_PREPARE, 1, true, true},
        {ML_TASK_SKIP_MAIN, 1, false, true},
        {ML_TASK_SKIP_MAIN, 3, true, true},
        {ML_TASK_SKIP_FINISH, 3, false, true},
        {ML_TASK_DRAW_MARKER, 2, false, true},
        {ML_TASK_DRAW_MARKER, 1, true, true},
        {ML_TASK_SKIP_CHILDREN_PREPARE, 0, true, false},
        {ML_TASK_SKIP_CHILDREN_MAIN, 1, true, false},
        {ML_TASK_SKIP_CHILDREN_MAIN, 3, true, true},
        {ML_TASK_SKIP_CHILDREN_DRAW, 2, true, false},
        {ML_TASK_SKIP_CHILDREN_FINISH, 3, true, false},
        {ML_TASK_SKIP_MAIN | ML_TASK_SKIP_CHILDREN_MAIN, 1, false, false},
        {ML_TASK_KILLED, 0, false, false},
        {ML_TASK_KILLED, 2, false, false},
        {ML_TASK_INERT, 0, false, false},
        {ML_TASK_INERT, 1, false, false},
        {ML_TASK_INERT, 2, false, false},
        {ML_TASK_INERT, 3, false, false},
    };
    for (const SkipCase& sc : cases) {
        const PassCase& pc = kPasses[sc.pass];
        SCOPED_TRACE(::testing::Message() << std::hex << sc.flags << " " << pc.name);
        // Has to outlive the system declared next, whose destructor still logs kills and deletions
        // here.
        Log local;
        MlTaskSystem s;
        Rec* p = new Rec(&s, "P", &local);
        Rec* t = new Rec(p, "T", &local);
        new Rec(t, "C", &local);
        // The bits go on the middle task of P, T, C, so the log shows its own hooks and its
        // child's separately while P runs as usual.
        t->SetFlags(sc.flags);
        (s.*pc.run)();
        const std::string b = pc.before, f = pc.after;
        Log expected = {b + ":P"};
        if (sc.ownRuns) expected.push_back(b + ":T");
        if (sc.childRuns) expected.insert(expected.end(), {b + ":C", f + ":C"});
        if (sc.ownRuns) expected.push_back(f + ":T");
        expected.push_back(f + ":P");
        EXPECT_EQ(local, expected);
        // P and T are counted in every case; C adds the third visit only when the pass enters T's
        // children.
        EXPECT_EQ(s.GetVisitCount(), sc.childRuns ? 3u : 2u);  // skipped tasks count too
        t->SetFlags(t->GetFlags() & ~ML_TASK_KILLED);  // let the system's destructor kill it
    }
}

TEST_F(TaskTest, TaskKilledInItsMainIsSkippedAndDeletedWithItsSubtree) {
    Rec* r = Top("R");
    Rec* k = Child(r, "K");
    Rec* k1 = Child(k, "K1");
    Rec* k1a = Child(k1, "K1a");
    Rec* k1b = Child(k1, "K1b");
    Rec* s = Child(r, "S");
    k1b->SetFlags(ML_TASK_KILLED);  // already killed: not killed again
    // The kill takes effect as soon as the hook returns: K gets no MainPost and its children are
    // not entered, while its sibling S runs as usual.
    k->on["Main"] = [](Rec& self) { self.Kill(); };
    sys.RunMain();
    EXPECT_EQ(Only(log, {"Main", "MainPost"}),
              (Log{"Main:R", "Main:K", "Main:S", "MainPost:S", "MainPost:R"}));
    log.clear();
    sys.RunDraw();
    sys.RunFinish();
    EXPECT_EQ(log, (Log{"Draw:R", "Draw:S", "DrawPost:S", "DrawPost:R", "Finish:R", "Finish:S",
                        "FinishPost:S", "FinishPost:R"}));
    log.clear();
    (void)k1a;
    sys.DeleteKilled();
    // Descendants not yet killed are killed on the way down, and the subtree is deleted from the
    // bottom up. K1b carried the killed bit already, so it has no Kill entry but is deleted like
    // the others.
    EXPECT_EQ(log, (Log{"Kill:K1", "Kill:K1a", "~:K1a", "~:K1b", "~:K1", "~:K"}));
    EXPECT_EQ(Children(r), (std::vector<MlTask*>{s}));
    EXPECT_EQ(sys.GetVisitCount(), 3u);  // R, K and S; the killed subtree is not entered
    EXPECT_EQ(sys.GetCurrentPass(), ML_TASK_PASS_NONE);
}

TEST_F(TaskTest, ChangesMadeByHooksTakeEffectInTheSamePass) {
    // A skip-children bit set in the before-hook; a kill of a later sibling; a
    // child killing its parent (the parent's after-hook goes, its other children
    // still run); tasks created during the pass are reached in the same pass.
    Rec* a = Top("A");
    Child(a, "A1");
    Rec* b = Top("B");
    Rec* b1 = Child(b, "B1");
    Child(b, "B2");
    Rec* c = Top("C");
    // A's own MainPost still runs, because the bit leaves out only the children. C is killed
    // before the walk reaches it, so none of its hooks run.
    a->on["Main"] = [&](Rec& self) {
        self.SetFlags(self.GetFlags() | ML_TASK_SKIP_CHILDREN_MAIN);
        c->Kill();
    };
    // Killing B from inside its child does not stop the walk through B's children; it only costs B
    // its MainPost.
    b1->on["Main"] = [&](Rec&) { b->Kill(); };
    // Each new task is appended behind the one that is running at the time.
    b->on["Main"] = [&](Rec& self) {
        Rec* b3 = Child(&self, "B3");
        // B is already killed when B4 is added, but the walk is still among its children and reads
        // the next link after B3 has run, so B4 gets its turn.
        b3->on["Main"] = [&](Rec&) { Child(b, "B4"); };
        Rec* d = Top("D");
        d->on["Main"] = [&](Rec&) { Top("E"); };
    };
    sys.RunMain();
    EXPECT_EQ(Only(log, {"Main", "MainPost"}),
              (Log{"Main:A", "MainPost:A", "Main:B", "Main:B1", "MainPost:B1", "Main:B2",
                   "MainPost:B2", "Main:B3", "MainPost:B3", "Main:B4", "MainPost:B4", "Main:D",
                   "MainPost:D", "Main:E", "MainPost:E"}));
    // The nine are A, B, B1 to B4, C, D and E; C counts although it was killed before its turn.
    EXPECT_EQ(sys.GetVisitCount(), 9u);  // A1 is not reached
}

TEST_F(TaskTest, DrawMarkerIsSetAroundOwnDrawHooksOnly) {
    Rec* p = Top("P");
    Rec* t = Child(p, "T");
    Rec* c = Child(t, "C");
    Rec* m = Child(p, "M");
    Rec* m1 = Child(m, "M1");
    // M starts with the marker set, which leaves out its own Draw and DrawPost while its child M1
    // still draws.
    m->SetFlags(ML_TASK_DRAW_MARKER);
    t->on["Draw"] = [](Rec& self) {
        // Other bits set by a hook stay; bit 0x8000 is put back after the hook.
        self.SetFlags(self.GetFlags() | ML_TASK_SKIP_MAIN);
    };
    c->on["DrawPost"] = [](Rec& self) { self.SetFlags(self.GetFlags() | ML_TASK_DRAW_MARKER); };
    sys.RunDraw();
    EXPECT_EQ(log, (Log{"Draw:P", "Draw:T", "Draw:C", "DrawPost:C", "DrawPost:T", "Draw:M1",
                        "DrawPost:M1", "DrawPost:P"}));
    EXPECT_EQ(t->flagsIn["Draw"], ML_TASK_DRAW_MARKER);
    // The marker is set again for DrawPost, next to the bit that the Draw action added. That bit
    // is missing from the Draw entry because flags are recorded before the action.
    EXPECT_EQ(t->flagsIn["DrawPost"], ML_TASK_DRAW_MARKER | ML_TASK_SKIP_MAIN);
    EXPECT_EQ(t->GetFlags(), ML_TASK_SKIP_MAIN);
    // C's DrawPost set the marker by hand, yet the pass still cleared it when the hook returned.
    EXPECT_EQ(c->GetFlags(), 0u);
    EXPECT_EQ(m->GetFlags(), ML_TASK_DRAW_MARKER);  // a pre-set marker stays
    EXPECT_EQ(m1->GetFlags(), 0u);
    EXPECT_EQ(sys.GetVisitCount(), 5u);
}

// Each letter is the name of one task, so "AC" stands for the two tasks A and C.
struct UnlinkCase {
    const char* killed;  // names of killed children of P
    const char* left;    // names of the children left, in order
};

TEST_F(TaskTest, DeletingChildrenRelinksTheSiblingList) {
    const UnlinkCase cases[] = {
        {"B", "AC"}, {"A", "BC"}, {"C", "AB"}, {"AC", "B"}, {"AB", "C"}, {"ABC", ""},
    };
    for (const UnlinkCase& uc : cases) {
        SCOPED_TRACE(uc.killed);
        Log local;
        MlTaskSystem s;
        Rec* p = new Rec(&s, "P", &local);
        std::map<char, Rec*> byName;
        for (char n : std::string("ABC")) byName[n] = new Rec(p, std::string(1, n), &local);
        for (char n : std::string(uc.killed)) byName[n]->Kill();
        s.DeleteKilled();
        std::vector<MlTask*> expected;
        for (char n : std::string(uc.left)) expected.push_back(byName[n]);
        EXPECT_EQ(Children(p), expected);
        // Killing "ABC" leaves nothing, and front and back must not be called on an empty vector.
        // Otherwise the new first child must point back to P, and the new last one must end the
        // list.
        if (!expected.empty()) {
            EXPECT_EQ(expected.front()->GetPrev(), p);
            EXPECT_EQ(expected.back()->GetNext(), nullptr);
        }
        // A task added after the deletion goes after the survivors, at child and top level.
        expected.push_back(new Rec(p, "D", &local));
        EXPECT_EQ(Children(p), expected);
        // Now the top level: Q is linked behind P before P is deleted, so Q must become the first
        // task, and R must then be appended behind it. D is not killed here; it goes with P's
        // subtree.
        for (char n : std::string(uc.left)) byName[n]->Kill();
        p->Kill();
        Rec* q = new Rec(&s, "Q", &local);
        s.DeleteKilled();
        Rec* r = new Rec(&s, "R", &local);
        EXPECT_EQ(s.GetFirstTask(), q);
        EXPECT_EQ(q->GetNext(), r);
        EXPECT_EQ(r->GetPrev(), q);
    }
}

TEST_F(TaskTest, DeletePassReachesEveryTopLevelTree) {
    Rec* a = Top("A");
    Rec* b = Top("B");
    Rec* b1 = Child(b, "B1");
    Child(b1, "B1a");
    Rec* c = Top("C");
    Rec* c1 = Child(c, "C1");
    b1->Kill();
    c1->Kill();
    sys.DeleteKilled();
    // Only B1 was killed, but its child B1a goes with it and is deleted first. The pass then
    // carries on into C's tree.
    EXPECT_EQ(Only(log, {"~"}), (Log{"~:B1a", "~:B1", "~:C1"}));
    EXPECT_EQ(b->GetFirstChild(), nullptr);
    EXPECT_EQ(c->GetFirstChild(), nullptr);

    // Deleting top-level tasks: the first, then one in the middle.
    log.clear();
    a->Kill();
    sys.DeleteKilled();
    EXPECT_EQ(TopLevel(), (std::vector<MlTask*>{b, c}));
    b->Kill();
    // D joins the end of the list while B is killed but still linked. Removing B must leave C
    // first, with D behind it.
    Rec* d = Top("D");
    sys.DeleteKilled();
    EXPECT_EQ(TopLevel(), (std::vector<MlTask*>{c, d}));
    EXPECT_EQ(Only(log, {"~"}), (Log{"~:A", "~:B"}));
}

TEST_F(TaskTest, IdsAreNeverReused) {
    Rec* a = Top("A");
    Rec* b = Child(a, "B");
    EXPECT_EQ(b->GetId(), 2u);
    b->Kill();
    sys.DeleteKilled();
    Rec* c = Child(a, "C");
    // B's id 2 stays retired after its deletion, so C gets 3. Deleting A takes C along, and D
    // still gets 4.
    EXPECT_EQ(c->GetId(), 3u);
    a->Kill();
    sys.DeleteKilled();
    EXPECT_EQ(Top("D")->GetId(), 4u);
    EXPECT_EQ(sys.GetLastId(), 4u);
}

TEST_F(TaskTest, VisitCounterCountsAKilledTaskOnceAndNotItsDescendants) {
    Rec* r = Top("R");
    Rec* a = Child(r, "A");
    Child(a, "A1");
    Child(a, "A2");
    Rec* b = Child(r, "B");
    Top("S");
    for (const PassCase& pc : kPasses) {
        (sys.*pc.run)();
        EXPECT_EQ(sys.GetVisitCount(), 6u) << pc.name;
    }
    // The count falls from 6 to 4: A itself is still visited, but A1 and A2 below it are not.
    a->Kill();
    b->SetFlags(ML_TASK_SKIP_MAIN | ML_TASK_SKIP_CHILDREN_MAIN);  // skipped tasks still count
    for (const PassCase& pc : kPasses) {
        (sys.*pc.run)();
        EXPECT_EQ(sys.GetVisitCount(), 4u) << pc.name;
    }
    sys.DeleteKilled();
    // The delete pass counts its visits too: R, A, B and S, with A counted although it is deleted.
    // The next Main pass finds only R, B and S.
    EXPECT_EQ(sys.GetVisitCount(), 4u);
    sys.RunMain();
    EXPECT_EQ(sys.GetVisitCount(), 3u);
}

TEST_F(TaskTest, FindLiveTaskSkipsKilledTasksWhileFindTaskDoesNot) {
    Rec* r1 = Top("R1");
    Rec* a = Child(r1, "A");
    Rec* b = Child(r1, "B");
    Rec* c = Child(r1, "C");
    Rec* r2 = Top("R2");
    Rec* d = Child(r2, "D");
    Rec* e = Child(d, "E");
    for (MlTask* t : {static_cast<MlTask*>(r1), static_cast<MlTask*>(a), static_cast<MlTask*>(b),
                      static_cast<MlTask*>(c), static_cast<MlTask*>(e)}) {
        // With a null root the search covers the whole system and not just the caller's subtree:
        // from A it finds its parent R1 and also E in the other tree.
        EXPECT_EQ(a->FindLiveTask(t->GetId(), nullptr), t);
    }
    EXPECT_EQ(a->FindLiveTask(e->GetId(), r1), nullptr);  // outside the subtree
    EXPECT_EQ(a->FindLiveTask(e->GetId(), r2), e);
    EXPECT_EQ(a->FindLiveTask(d->GetId(), d), d);  // the root itself belongs to its subtree
    EXPECT_EQ(a->FindLiveTask(99, nullptr), nullptr);

    b->Kill();
    EXPECT_EQ(a->FindLiveTask(b->GetId(), nullptr), nullptr);
    EXPECT_EQ(a->FindLiveTask(b->GetId(), r1), nullptr);
    // A killed task stays linked until a delete pass, so the plain lookup still finds B where the
    // live lookup gives null.
    EXPECT_EQ(a->FindTask(b->GetId(), nullptr), b);
    EXPECT_EQ(a->FindTask(b->GetId(), r1), b);
    // C comes after the killed B, so a killed sibling is passed over and does not end the search.
    EXPECT_EQ(a->FindLiveTask(c->GetId(), nullptr), c);
}

TEST(TaskInert, NullParentOrSystemPrintsOnceAndGivesAnInertTask) {
    struct Case {
        bool nullParent;
        const char* message;
    };
    const Case cases[] = {{true, "task parent must not be 0."},
                          {false, "task system must not be 0."}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        Log log;
        MlTaskSystem sys;
        Rec* other = new Rec(&sys, "O", &log);
        Rec* t;
        {
            DebugCapture cap;
            t = c.nullParent ? new Rec(static_cast<MlTask*>(nullptr), "T", &log)
                             : new Rec(static_cast<MlTaskSystem*>(nullptr), "T", &log);
            // The prefix, the message and the line end arrive as three separate pieces, and the
            // message appears once.
            EXPECT_EQ(cap.Pieces(), (std::vector<std::string>{"00000000/", c.message, "\n"}));
        }
        EXPECT_EQ(t->GetFlags(), 0x0EF08000u);
        EXPECT_EQ(t->GetId(), 0u);
        EXPECT_EQ(t->GetSystem(), nullptr);
        EXPECT_EQ(t->GetParent(), nullptr);
        EXPECT_EQ(t->GetPrev(), nullptr);
        EXPECT_EQ(t->GetNext(), nullptr);
        EXPECT_EQ(other->GetNext(), nullptr);
        // Only O took an id; an inert task keeps id 0 and does not advance the counter.
        EXPECT_EQ(sys.GetLastId(), 1u);
        // Id 1 belongs to O, but a task without a system has nowhere to search and gets null.
        EXPECT_EQ(t->FindLiveTask(1, nullptr), nullptr);
        // No system owns T, so the test has to delete it. No Kill is logged, and the task list of
        // sys is left as it was.
        delete t;
        EXPECT_EQ(log, (Log{"~:T"}));
        EXPECT_EQ(sys.GetFirstTask(), other);
    }
}

TEST(TaskInert, ChildOfAnInertTaskIsInertAndGoesWithItsParent) {
    Log log;
    Rec* parent;
    Rec* child;
    {
        DebugCapture cap;
        parent = new Rec(static_cast<MlTask*>(nullptr), "P", &log);
        // Drops the message printed for the parent, so only the child's remains to compare.
        cap.Clear();
        child = new Rec(parent, "C", &log);
        // The parent pointer is valid here and only its system is null, which is why the message
        // is the one about the system.
        EXPECT_EQ(cap.Text(), "00000000/task system must not be 0.\n");
    }
    EXPECT_EQ(child->GetFlags(), ML_TASK_INERT);
    EXPECT_EQ(child->GetId(), 0u);
    EXPECT_EQ(parent->GetFirstChild(), child);
    // An inert task's flags, 0x0EF08000, include bit 0x8000 but not 0x10000. With this marker the
    // hooks run, while the usual marker would leave them out.
    child->RunDrawSubtree(0x10000);  // no system to count in; the hooks still run
    EXPECT_EQ(log, (Log{"Draw:C", "DrawPost:C"}));
    log.clear();
    delete parent;
    // The parent's destructor finds the child still linked, kills it and deletes it, so the child
    // must not be deleted separately.
    EXPECT_EQ(log, (Log{"~:P", "Kill:C", "~:C"}));
}

TEST_F(TaskTest, KillOperationsVisitTheirTasksInOrder) {
    Rec* p = Top("P");
    Rec* a = Child(p, "A");
    Rec* a1 = Child(a, "A1");
    Child(a1, "A1a");
    Child(a, "A2");
    Child(p, "B");
    Rec* q = Top("Q");
    q->Kill();
    log.clear();

    p->KillChildren();
    // Only direct children are killed; A1, A1a and A2 get no call of their own.
    EXPECT_EQ(log, (Log{"Kill:A", "Kill:B"}));
    log.clear();
    p->KillDescendants();
    // Here a task's children come before the task itself, and P is left out. A and B are killed a
    // second time, since this call does not look at the killed bit.
    EXPECT_EQ(log, (Log{"Kill:A1a", "Kill:A1", "Kill:A2", "Kill:A", "Kill:B"}));
    log.clear();
    sys.KillAll();  // killed or not
    // Only top-level tasks are called; their descendants get no Kill here.
    EXPECT_EQ(log, (Log{"Kill:P", "Kill:Q"}));
}

TEST(TaskSystem, DestructorKillsAndDeletesEveryTree) {
    Log log;
    {
        MlTaskSystem sys;
        Rec* a = new Rec(&sys, "A", &log);
        new Rec(a, "A1", &log);
        Rec* b = new Rec(&sys, "B", &log);
        b->Kill();
        log.clear();
    }
    // B was killed earlier, so it is deleted without a second Kill. A is deleted before A1,
    // because A's own destructor removes the child; DeleteKilled works from the bottom up instead.
    EXPECT_EQ(log, (Log{"Kill:A", "~:A", "Kill:A1", "~:A1", "~:B"}));
}

TEST_F(TaskTest, WaitingDeletePassDeletesOnlyReadySubtrees) {
    Rec* r = Top("R");
    Rec* k = Child(r, "K");
    Rec* k1 = Child(k, "K1");
    Rec* k2 = Child(k, "K2");
    Rec* s = Top("S");
    k->Kill();
    s->Kill();
    k1->canDelete = 0;
    log.clear();
    sys.DeleteKilledWhenReady();
    // K1 says no: K2 is not asked, K stays with its subtree; S goes.
    EXPECT_EQ(log, (Log{"CanDelete:K", "CanDelete:K1", "CanDelete:S", "~:S"}));
    // The visits are R, K and S; asking K1 whether it can go does not count as one.
    EXPECT_EQ(sys.GetVisitCount(), 3u);
    EXPECT_EQ(TopLevel(), (std::vector<MlTask*>{r}));
    EXPECT_EQ(r->GetFirstChild(), k);

    k1->canDelete = 1;
    log.clear();
    sys.DeleteKilledWhenReady();
    // The whole subtree is asked before anything is deleted, so a late refusal cannot leave it
    // half removed. K then goes first, and its destructor kills and deletes K1 and K2.
    EXPECT_EQ(log, (Log{"CanDelete:K", "CanDelete:K1", "CanDelete:K2", "~:K", "Kill:K1", "~:K1",
                        "Kill:K2", "~:K2"}));
    EXPECT_EQ(r->GetFirstChild(), nullptr);
    (void)k2;
}

TEST_F(TaskTest, RunDrawSubtreeUsesTheGivenMarker) {
    Rec* t = Top("T");
    Rec* c = Child(t, "C");
    Rec* r = Top("R");
    // Leaves the visit counter at 3, so the draw calls below show whether they add to it or
    // restart it.
    sys.RunMain();
    ASSERT_EQ(sys.GetVisitCount(), 3u);

    // Another marker stays set after the Draw hook; DrawPost runs without it
    // being set again, and the visit counter is not cleared.
    constexpr uint32_t kMarker = 0x00010000;
    log.clear();
    t->RunDrawSubtree(kMarker);
    EXPECT_EQ(log, (Log{"Draw:T", "Draw:C", "DrawPost:C", "DrawPost:T"}));
    EXPECT_EQ(t->flagsIn["Draw"], kMarker);
    EXPECT_EQ(t->GetFlags(), kMarker);
    EXPECT_EQ(c->GetFlags(), kMarker);
    // Three visits from the Main pass plus T and C.
    EXPECT_EQ(sys.GetVisitCount(), 5u);
    // Now both carry the marker: neither draws.
    log.clear();
    t->RunDrawSubtree(kMarker);
    EXPECT_TRUE(log.empty());

    // With 0x8000 the marker is cleared after Draw and DrawPost runs without it.
    log.clear();
    r->RunDrawSubtree(ML_TASK_DRAW_MARKER);
    EXPECT_EQ(log, (Log{"Draw:R", "DrawPost:R"}));
    EXPECT_EQ(r->flagsIn["Draw"], ML_TASK_DRAW_MARKER);
    // This differs from RunDraw, which sets the marker again around DrawPost.
    EXPECT_EQ(r->flagsIn["DrawPost"], 0u);
    EXPECT_EQ(r->GetFlags(), 0u);

    // Killed: counted, nothing runs; skip-children bit keeps the children out.
    log.clear();
    // Replaces the whole flag word, which also removes the marker left by the earlier run; with
    // that still set, T would not draw.
    t->SetFlags(ML_TASK_SKIP_CHILDREN_DRAW);
    t->RunDrawSubtree(kMarker);
    EXPECT_EQ(log, (Log{"Draw:T", "DrawPost:T"}));
    log.clear();
    t->Kill();
    t->RunDrawSubtree(kMarker);
    EXPECT_EQ(log, (Log{"Kill:T"}));
}

TEST_F(TaskTest, StatusWordIsTheGamesOwnAndLeavesPassesAlone) {
    Rec* t = Top("T");
    t->SetStatusWord(ML_TASK_STATUS_FINISHED | ML_TASK_STATUS_READY | 0x10);
    sys.RunPrepare();
    sys.RunMain();
    // The finished and ready bits have no effect on the passes: the hooks run as for a status word
    // of zero.
    EXPECT_EQ(log, (Log{"Prepare:T", "PreparePost:T", "Main:T", "MainPost:T"}));
    EXPECT_EQ(t->GetFlags(), 0u);
    EXPECT_EQ(t->GetStatusWord(), 0x28000010u);
    EXPECT_EQ(t->GetStatus(), 0u);  // the object's construction status is another word
}

// A game task with fields its constructor leaves alone.
class Plain : public ApTask {
public:
    // The members are deliberately not set here, so their zeros can only come from the allocation.
    explicit Plain(MlTask* parent) : ApTask(parent) {}
    int32_t counter;
    float values[13];
    void* pointer;
};

TEST(ApTaskTest, FieldsStartZeroFilledAndTheTreeFreesTheTask) {
    MlTaskSystem sys;
    MlTask* root = new MlTask(&sys);
    for (int round = 0; round < 4; ++round) {
        // Leave garbage behind in blocks of the same size first.
        void* dirty = std::malloc(sizeof(Plain));
        std::memset(dirty, 0xA5, sizeof(Plain));
        std::free(dirty);
        Plain* p = new Plain(root);
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->counter, 0);
        for (float v : p->values) EXPECT_EQ(v, 0.0f);
        EXPECT_EQ(p->pointer, nullptr);
        EXPECT_EQ(p->GetParent(), root);
        EXPECT_EQ(p->GetTag(), PlMakeTag("TASK"));
        p->Kill();
        sys.DeleteKilled();  // frees through ApTask::operator delete
    }
    EXPECT_EQ(root->GetFirstChild(), nullptr);
    ApTask::operator delete(nullptr);  // ignored
}

}  // namespace
