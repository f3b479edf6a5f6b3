/*
 * Copies the compile-time version constants into static strings on first use and builds the banner
 * text from them. Every accessor goes through Load first, so none of them depends on Initialize
 * having run.
 */
#include "bridge/qrv_version.h"

#include "engine/core/log.h"

namespace keg::bridge {

void QRVVersion::Load() {
  if (_loaded) return;
  _loaded = true;
  _version = QRVVersionConstants::Version;
  _releaseDateTime = QRVVersionConstants::ReleaseDateTime;
  _commitHash = QRVVersionConstants::CommitHash;
}

void QRVVersion::Initialize() {
  Load();
  LogInfo("[QRV] Quorvane Vantor SDK v" + FullVersion());
}

const std::string& QRVVersion::Version() {
  Load();
  return _version;
}

const std::string& QRVVersion::ReleaseDateTime() {
  Load();
  return _releaseDateTime;
}

const std::string& QRVVersion::CommitHash() {
  Load();
  return _commitHash;
}

std::string QRVVersion::FullVersion() {
  Load();
  return FullVersion(_version, _releaseDateTime, _commitHash);
}

std::string QRVVersion::FullVersion(std::string_view version, std::string_view releaseDateTime,
                                    std::string_view commitHash) {
  std::string full(version);
  // The build stamp gates the whole suffix, so without it the hash is dropped too: "1.8.1", "" and
  // "3f9c2a7" give "1.8.1".
  if (releaseDateTime.empty()) return full;
  full += " (" + std::string(releaseDateTime);
  if (!commitHash.empty()) full += ", " + std::string(commitHash);
  return full + ")";
}

}  // namespace keg::bridge
