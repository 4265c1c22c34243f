// The board identifiers over the first information page: "MAIN BD ID ..."
// and "BASE BD ID ..." drawn character by character with the digit
// animations of bank 90 (one animation per character of the alphabet).
#pragma once

#include <cstdint>

#include "framework/task/task.h"
#include "graphics/sprite/player/spr_player.h"

class CSprTexList;
class HySprScene;
class HyTexture;

constexpr char ADVTS_DIGIT_ALPHABET[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ-";
constexpr int32_t ADVTS_LINE_BYTES = 256;

class TAdvtsBoardId : public ApTask {
public:
    explicit TAdvtsBoardId(MlTask* parent);
    ~TAdvtsBoardId() override;
    TAdvtsBoardId(const TAdvtsBoardId&) = delete;
    TAdvtsBoardId& operator=(const TAdvtsBoardId&) = delete;

    void Main() override;
    void Draw() override;

    int32_t GetState() const { return m_state; }
    const char* GetMainLine() const { return m_mainLine; }
    const char* GetBaseLine() const { return m_baseLine; }

private:
    void SetUp();
    void DrawLine(const char* line, float x, float y, float pitch);

    int32_t m_state = 0;
    HyTexture* m_texture = nullptr;
    CSprTexList* m_texList = nullptr;
    HySprScene* m_scene = nullptr;
    CSprPlayer* m_player = nullptr;
    char m_mainLine[ADVTS_LINE_BYTES] = {};
    char m_baseLine[ADVTS_LINE_BYTES] = {};
};

// The animation of a character: its place in the alphabet, or -1.
int32_t AdvtsDigitAnimation(char c);
