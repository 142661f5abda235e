// vantor-bundle: makes and inspects map bundles (the archive format is
// described in platform/scene/MapBundle.h).
//
//   vantor-bundle pack OUT NAME DIR   pack every file below DIR, paths relative to DIR
//   vantor-bundle list FILE           print the bundle's name, scenes and files
//   vantor-bundle --help | --version

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/scene/MapBundle.h"

namespace fs = std::filesystem;

namespace {

// The usage on stdout when asked for (exit 0), on stderr after a bad command line (exit 2).
int Usage(bool asked) {
    std::fputs(
        "Usage: vantor-bundle pack OUT NAME DIR   pack every file below DIR into the bundle NAME\n"
        "       vantor-bundle list FILE           show a bundle's name, scenes and files\n"
        "       vantor-bundle --version           print the version\n"
        "       vantor-bundle --help              show this text\n",
        asked ? stdout : stderr);
    // The value becomes the exit code of main, so a script can tell a request for help from a
    // wrong call.
    return asked ? 0 : 2;
}

// The stream buffer iterators copy each byte as it is, whitespace included, which formatted
// reading would skip. Whatever out held before is replaced.
bool ReadFile(const fs::path& path, std::vector<std::uint8_t>& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

// Builds the whole bundle in memory and opens OUT only at the end, so a file that cannot be added
// leaves an existing OUT untouched.
int Pack(const std::string& out, const std::string& name, const fs::path& dir) {
    std::error_code ec;
    if (!fs::is_directory(dir, ec)) {
        std::fprintf(stderr, "vantor-bundle: '%s' is not a folder\n", dir.string().c_str());
        return 1;
    }
    // Only regular files are collected; folders are walked but leave no entry, so an empty one
    // vanishes from the bundle. The iterator's order is unspecified, which is why the list is
    // sorted below.
    std::vector<fs::path> files;
    for (const auto& entry : fs::recursive_directory_iterator(dir, ec))
        if (entry.is_regular_file()) files.push_back(entry.path());
    std::sort(files.begin(), files.end());  // the same folder always gives the same bytes

    engine::MapBundle bundle(name);
    for (const fs::path& file : files) {
        // Paths are stored relative and with forward slashes on every platform: "maps/a/b.txt"
        // packed from "maps" becomes "a/b.txt".
        const std::string relative = fs::relative(file, dir).generic_string();
        std::vector<std::uint8_t> data;
        // Add runs only after a successful read and takes over the bytes, so data must not be used
        // afterwards.
        if (!ReadFile(file, data) || !bundle.Add(relative, std::move(data))) {
            std::fprintf(stderr, "vantor-bundle: cannot add '%s'\n", relative.c_str());
            return 1;
        }
    }
    const std::vector<std::uint8_t> bytes = bundle.Serialize();
    std::ofstream o(out, std::ios::binary | std::ios::trunc);
    o.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // One check covers opening, writing and flushing, because a failed stream stays failed.
    // Without the flush, an error in the last buffered bytes would surface only in the destructor,
    // where nobody sees it.
    if (!o.flush()) {
        std::fprintf(stderr, "vantor-bundle: cannot write '%s'\n", out.c_str());
        return 1;
    }
    std::printf("%s: bundle '%s', %zu files, %zu scenes, %zu bytes\n", out.c_str(), name.c_str(),
                bundle.entries().size(), bundle.GetAllScenePaths().size(), bytes.size());
    return 0;
}

// Prints one item a line, led by its kind: bundle, scene or file. A file line ends with its size
// in bytes, as in "file a/b.txt 12", so a reader should take the size from the end, since a path
// may hold blanks.
int List(const std::string& file) {
    std::vector<std::uint8_t> bytes;
    if (!ReadFile(file, bytes)) {
        std::fprintf(stderr, "vantor-bundle: cannot read '%s'\n", file.c_str());
        return 1;
    }
    std::string error;
    auto bundle = engine::MapBundle::Parse(bytes, &error);
    if (!bundle) {
        std::fprintf(stderr, "vantor-bundle: '%s' is not a valid bundle: %s\n", file.c_str(), error.c_str());
        return 1;
    }
    std::printf("bundle %s\n", bundle->name().c_str());
    for (const std::string& scene : bundle->GetSceneNames()) std::printf("scene %s\n", scene.c_str());
    for (const auto& e : bundle->entries()) std::printf("file %s %zu\n", e.path.c_str(), e.data.size());
    return 0;
}

}  // namespace

// Each form needs its exact number of arguments: pack has 4 with the word itself, list has 2.
// Anything else, no arguments included, falls through to the usage with exit code 2.
int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    if (args.size() == 4 && args[0] == "pack") return Pack(args[1], args[2], args[3]);
    if (args.size() == 2 && args[0] == "list") return List(args[1]);
    if (args.size() == 1 && (args[0] == "--help" || args[0] == "-h")) return Usage(true);
    if (args.size() == 1 && args[0] == "--version") {
        std::printf("vantor-bundle %s\n", VANTOR_VERSION);
        return 0;
    }
    return Usage(false);
}
