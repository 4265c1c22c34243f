// The sprite task base: a game task that owns one engine sprite player with
// the scene and texture list it shows, a screen position and offset, a
// visible switch, and the class-wide hide-all switch. Subclasses supply Main
// (bank, build, animate) and Draw (the sprite pass) from the steps here.
#pragma once

#include <cstdint>

#include "framework/task/task.h"
#include "graphics/sprite/player/spr_player.h"
#include "graphics/lib/math/qv_matrix.h"

class CSprTexList;
class HySprScene;
struct PlayerSyncBlock;

// The placement handed to the constructor: screen x, y and z.
struct TCSprInfo {
    float x, y, z;
};

class TCSpr : public ApTask {
public:
    // Position from the info record, or (0, 0, 0) without one; then Init.
    TCSpr(MlTask* parent, const TCSprInfo* info);
    explicit TCSpr(MlTask* parent);
    // Deletes the texture list, then the scene.
    ~TCSpr() override;
    TCSpr(const TCSpr&) = delete;
    TCSpr& operator=(const TCSpr&) = delete;

    void Prepare() override {}
    void Main() override {}
    void Draw() override {}
    void DrawPost() override {}

    virtual void SetVisible(int32_t visible) { m_visible = visible; }
    int32_t IsVisible() const { return m_visible; }
    void Show() { m_visible = 1; }
    void Hide() { m_visible = 0; }
    // Position x, y, z and the fourth placement word.
    void SetPlacement(float x, float y, float z, uint32_t word);
    // The same from four f32 words, the fourth kept as its bits.
    void SetPlacement(const float placement[4]);
    void SetOffset(float x, float y, float z, float w);
    void SetExtra(float value) { m_extra = value; }

    static void HideAll() { s_allHidden = 1; }
    static void ShowAll() { s_allHidden = 0; }
    static int32_t IsAllHidden() { return s_allHidden; }

    const float* GetPosition() const { return m_position; }
    const float* GetOffset() const { return m_offset; }
    uint32_t GetPlacementWord() const { return m_placementWord; }
    float GetExtra() const { return m_extra; }
    int32_t GetStep() const { return m_step; }
    int32_t GetBank() const { return m_bank; }
    // trunc(z): the draw order handed to the player.
    int32_t GetPriority() const;
    CSprPlayer* GetPlayer() { return &m_player; }
    HySprScene* GetScene() const { return m_scene; }
    CSprTexList* GetTexList() const { return m_texList; }

protected:
    void Init();
    // Step 0 or 1 of the resource steps on m_bank: the request (and, with
    // runJobs, the job queue run dry), or the wait for the bank.
    void LoadBankStep(const char* requester, bool runJobs);
    // What is still missing of the base scene and its texture list (with the
    // texture item's object); true when both exist.
    bool BuildBase(int32_t bank, int32_t sceneItem, int32_t texListItem, int32_t textureItem);
    // Identity x T(position) [x T(offset)].
    QvMatrix PlaceMatrix(bool withOffset) const;
    // The sprite pass made current, then the player drawn at the matrix.
    static void DrawOnSpritePass(CSprPlayer* player, const QvMatrix& matrix);
    // The player advanced by the frame step (no game speed) while short of
    // its animation's end, then evaluated.
    void PlayToEnd();
    // The player drawn at the position alone, then the game pass current again.
    void DrawAtPosition();

    int32_t m_visible = 0;
    float m_position[3] = {};
    uint32_t m_placementWord = 0;
    float m_offset[4] = {};
    int32_t m_step = 0;
    int32_t m_playerWord = 0;
    int32_t m_bank = 0;
    float m_extra = 0.0f;
    const PlayerSyncBlock* m_input = nullptr;
    CSprPlayer m_player;
    HySprScene* m_scene = nullptr;
    CSprTexList* m_texList = nullptr;

private:
    static inline int32_t s_allHidden = 0;
};

// A texture list of the item bound to the texture item's object, or null.
CSprTexList* SprTaskNewTexList(int32_t bank, int32_t texListItem, int32_t textureItem);
// Truncation toward zero; 0 for values no 32-bit integer holds.
int32_t SprTaskPriority(float z);
