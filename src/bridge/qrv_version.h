// QRVVersion: the host SDK's version, build stamp and source revision, logged at start-up as
// "[QRV] Quorvane Vantor SDK v1.8.1 (20260127_0814, 3f9c2a7)".
#pragma once

#include <string>
#include <string_view>

namespace keg::bridge {

struct QRVVersionConstants {
  static constexpr std::string_view Version = "1.8.1";
  static constexpr std::string_view ReleaseDateTime = "20260127_0814";  // yyyyMMdd_HHmm
  static constexpr std::string_view CommitHash = "3f9c2a7";
};

class QRVVersion {
 public:
  // Start-up hook: writes the banner.
  static void Initialize();
  static const std::string& Version();
  static const std::string& ReleaseDateTime();
  static const std::string& CommitHash();
  // "1.8.1", "1.8.1 (20260127_0814)" without a revision, or "1.8.1 (20260127_0814, 3f9c2a7)".
  static std::string FullVersion();
  static std::string FullVersion(std::string_view version, std::string_view releaseDateTime,
                                 std::string_view commitHash);

 private:
  static void Load();
  static inline bool _loaded = false;
  static inline std::string _version, _releaseDateTime, _commitHash;
};

}  // namespace keg::bridge
