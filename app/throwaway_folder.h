#pragma once
#include <filesystem>
#include <string_view>

/// A folder of its own under the system's temporary folder, made when constructed and removed
/// with everything in it when destroyed: a run that must leave no trace writes there.
class ThrowawayFolder {
public:
    /// Makes `<temp>/<prefix>-<random>`; on failure path() is empty.
    explicit ThrowawayFolder(std::string_view prefix);
    ~ThrowawayFolder();
    ThrowawayFolder(const ThrowawayFolder&) = delete;
    ThrowawayFolder& operator=(const ThrowawayFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};
