#pragma once
// The saved player settings: music, sound and haptics (default on). Until Init runs every read goes
// to the store; a changed music setting mutes or unmutes the music at once.
namespace Vedeva {

class SaveSetting {
public:
    static bool ISMUSIC();
    static void SetISMUSIC(bool value);
    static bool ISSOUND();
    static void SetISSOUND(bool value);
    static bool ISHAPTICS();
    static void SetISHAPTICS(bool value);

    // Loads the three flags once; from then on reads use the cached values.
    static void Init();

    // Back to the start state (the engine reset between tests).
    static void ResetForTests();

private:
    static bool isSetUp;
    static bool isMusic;
    static bool isSound;
    static bool isShaptic;
};

}  // namespace Vedeva
