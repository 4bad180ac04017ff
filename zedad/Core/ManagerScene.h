#pragma once
// Scene change through the loader scene behind the fading loading screen.
#include <string>

namespace Zedad {

class ManagerScene {
public:
    static inline const std::string SceneLoadScene = "SceneLoadScene";
    static inline const std::string SceneSplash = "SceneSplash";
    static inline const std::string SceneGame = "SceneGame";
    static inline const std::string SceneGameTown = "SceneGameTown";
    static inline const std::string SceneGameScifiCity = "SceneGameScifiCity";
    static inline const std::string SceneGameScifiWorld = "SceneGameScifiWorld";

    // The scene the loader scene goes on to.
    static inline std::string nextScene = "SceneGame";

    // Remembers `name`, clears the framework state, fades the loading screen in and loads the loader
    // scene, which fades out again and loads `name`.
    static void LoadScene(const std::string& name);
};

}  // namespace Zedad
