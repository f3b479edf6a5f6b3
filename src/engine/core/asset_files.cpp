/*
 * Resolves paths against one asset root and probes or reads the files found there. The root is
 * worked out on first use and kept until SetAssetRoot replaces it.
 */
#include "engine/core/asset_files.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

namespace keg {
namespace {

std::string DefaultRoot() {
  // An empty variable counts as unset.
  if (const char* env = std::getenv("KEG_ASSETS"); env && *env) return env;
  std::error_code error;
  std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
  // Without the program's own path, the folder is sought in the working directory.
  if (error) return "assets";
  return (program.parent_path() / "assets").string();
}

std::optional<std::string>& Root() {
  static std::optional<std::string> root;
  return root;
}

}  // namespace

const std::string& AssetRoot() {
  std::optional<std::string>& root = Root();
  if (!root) root = DefaultRoot();
  return *root;
}

void SetAssetRoot(std::string root) {
  Root() = std::move(root);
}

std::string AssetPath(std::string_view relative) {
  // The argument must not begin with a slash: joining an absolute path drops the root.
  return (std::filesystem::path(AssetRoot()) / relative).string();
}

bool AssetExists(std::string_view relative) {
  std::error_code error;
  return std::filesystem::is_regular_file(AssetPath(relative), error);
}

std::optional<std::string> ReadAssetText(std::string_view relative) {
  std::ifstream in(AssetPath(relative), std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream text;
  text << in.rdbuf();
  // An empty file passes and yields an empty string, not nullopt.
  if (in.bad()) return std::nullopt;
  return std::move(text).str();
}

bool SpriteExists(std::string_view spriteName) {
  if (spriteName.empty()) return false;
  return AssetExists("art/" + std::string(spriteName) + ".png");
}

}  // namespace keg
