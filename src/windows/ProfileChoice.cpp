#include "windows/ProfileChoice.h"

#include <filesystem>
#include <variant>

#include "platform/FileIo.h"
#include "platform/Prompts.h"
#include "scoring/ProfileFile.h"

namespace {

constexpr std::size_t LastProfileMaxBytes = 4096;  // a path, at most PATH_MAX

// The path kept of the profile opened last, or nothing when none is kept or it cannot be
// read: the dialog then starts in the profiles folder.
std::optional<std::string> lastProfile(const ProfilePlaces& places) {
    try {
        std::optional<std::string> kept =
            readRegularFile(places.lastProfileFile, LastProfileMaxBytes);
        if (kept && !kept->empty() && kept->find('\n') == std::string::npos) {
            return kept;
        }
    } catch (const std::exception&) {
        // Another thing at the place: treated as no profile kept.
    }
    return std::nullopt;
}

// Kept for the next start; a place that cannot be written costs only that. The profile
// opened again, as most starts open it, is not written again.
void rememberProfile(const ProfilePlaces& places, const std::string& path) {
    std::error_code ec;
    const std::filesystem::path absolute = std::filesystem::absolute(path, ec);
    if (ec || absolute.native().find('\n') != std::string::npos ||
        lastProfile(places) == absolute.lexically_normal().native()) {
        return;
    }
    try {
        createPrivateFolder(std::filesystem::path(places.lastProfileFile).parent_path());
        replaceFileContents(places.lastProfileFile, absolute.lexically_normal().native(),
                            LinkAtPath::Replace, NewFileReaders::OwnerOnly);
    } catch (const std::exception&) {
        // The profile opens all the same; the next start begins in the profiles folder.
    }
}

// Where the dialog starts: the profile opened last while it is there, else the profiles
// folder, made now when it can be (else the home folder's, as the dialog finds it).
std::string dialogStart(const ProfilePlaces& places) {
    std::error_code ec;
    if (const auto last = lastProfile(places);
        last && std::filesystem::is_regular_file(*last, ec)) {
        return *last;
    }
    try {
        createPrivateFolder(places.profilesFolder);
    } catch (const std::exception&) {
        return std::string();
    }
    return places.profilesFolder;
}

}  // namespace

ProfilePlaces profilePlacesIn(const std::string& userData, const std::string& examplesFolder) {
    return ProfilePlaces{.profilesFolder = userData + "/profiles",
                         .examplesFolder = examplesFolder,
                         .lastProfileFile = userData + "/last-profile"};
}

std::string unusableProfileMessage(const std::string& faultLines) {
    std::string lines = faultLines;
    while (!lines.empty() && lines.back() == '\n') {
        lines.pop_back();
    }
    return "This profile file cannot be used:\n\n" + lines +
           "\n\nChoose another profile file, or correct this one and open it again.";
}

std::optional<ScaleProfile> chooseProfile(Prompts& prompts, const std::optional<std::string>& given,
                                          const ProfilePlaces& places) {
    std::optional<std::string> path = given;
    while (true) {
        if (!path) {
            path =
                prompts.chooseOpenFileName(OpenProfileTitle, dialogStart(places), ProfileFileFilter,
                                           {places.profilesFolder, places.examplesFolder});
            if (!path) {
                return std::nullopt;
            }
        }
        auto loaded = loadProfileFile(*path);
        if (auto* profile = std::get_if<ScaleProfile>(&loaded)) {
            rememberProfile(places, *path);
            return std::move(*profile);
        }
        prompts.showError(
            Prompts::withBoxLineBreaks(unusableProfileMessage(std::get<std::string>(loaded))));
        path.reset();
    }
}
