find_package(SDL2 REQUIRED)
find_package(SDL2_image REQUIRED)
find_package(SDL2_mixer REQUIRED)
find_package(box2d REQUIRED)
find_package(Freetype REQUIRED)
find_package(utf8cpp REQUIRED)
find_package(nlohmann_json REQUIRED)
find_package(Boost 1.81 REQUIRED)
find_package(fmt REQUIRED)
find_package(spdlog REQUIRED)
find_package(glm REQUIRED)
find_package(SQLite3 REQUIRED)
find_package(CURL REQUIRED)
find_package(CLI11 REQUIRED)
find_package(GTest REQUIRED)
find_package(benchmark REQUIRED)
find_package(PkgConfig REQUIRED)
pkg_check_modules(GLES REQUIRED IMPORTED_TARGET glesv2 egl)

# What headers of the engine may expose: maths and the record machinery.
add_library(keg_third_party_public INTERFACE)
target_link_libraries(keg_third_party_public INTERFACE glm::glm Boost::headers)
target_compile_definitions(keg_third_party_public INTERFACE GLM_FORCE_XYZW_ONLY GLM_ENABLE_EXPERIMENTAL)

# What only the engine's own .cpp files see.
add_library(keg_third_party_private INTERFACE)
target_link_libraries(keg_third_party_private INTERFACE
  SDL2::SDL2 SDL2_image::SDL2_image SDL2_mixer::SDL2_mixer box2d::box2d Freetype::Freetype
  utf8cpp nlohmann_json::nlohmann_json fmt::fmt spdlog::spdlog PkgConfig::GLES stb)

add_library(keg_platform_private INTERFACE)
target_link_libraries(keg_platform_private INTERFACE
  SDL2::SDL2 SQLite::SQLite3 CURL::libcurl nlohmann_json::nlohmann_json fmt::fmt PkgConfig::GLES)
