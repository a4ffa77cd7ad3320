// zarn-cli in the same process, on any diagram, with its outputs in a scratch folder: whatever the
// exit status, a failure (status 2) leaves no output, nothing leaves a temporary file, and the
// diagram read is never replaced but by --out.
// The input: a byte choosing the command and its outputs, a byte of steps and clicks, then the
// diagram (JSON when it starts with "{", the file format otherwise).
#include <QGuiApplication>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "cli/cli.h"
#include "files/fresh_folder.h"
#include "fuzz_support.h"

namespace fs = std::filesystem;

namespace {

// A folder of the run's own, removed when the process ends.
class ScratchFolder {
  public:
    ScratchFolder() {
        try {
            path_ = zarn::test::MakeFreshFolder("zarn-fuzz-cli-");
        } catch (const std::exception&) {
            std::abort();
        }
    }
    ~ScratchFolder() {
        std::error_code ignored;
        fs::remove_all(path_, ignored);
    }
    const fs::path& Path() const { return path_; }

  private:
    fs::path path_;
};

fs::path Scratch() {
    static const ScratchFolder folder;
    return folder.Path();
}

std::vector<std::string> Names(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    return names;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QGuiApplication app(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 3) return 0;
    const fs::path folder = Scratch();
    for (const std::string& name : Names(folder))
        fs::remove_all(folder / name);
    const bool json = data[2] == '{';
    const std::string input = (folder / (json ? "schema.json" : "schema.zrw")).string();
    {
        std::ofstream file(input, std::ios::binary);
        file.write(reinterpret_cast<const char*>(data + 2), static_cast<std::streamsize>(size - 2));
    }
    const auto out = [&](const char* name) { return (folder / name).string(); };
    const unsigned choice = data[0], script = data[1];
    std::vector<std::string> args;
    switch (choice % 4) {
        case 0:
            args = {"check", input};
            break;
        case 1: {
            static const char* const kOutputs[] = {"a.svg", "a.png", "a.json", "a.zrw",
                                                   "a.emf", "a.bmp", "a.jpg",  "a.pdf"};
            args = {"convert", input, out(kOutputs[(choice >> 2) % 8])};
            if (choice & 0x20) args.insert(args.end(), {"--size", "64x48"});
            break;
        }
        default:
            args = {"run", input, "--steps", std::to_string(1 + script % 6)};
            args.insert(args.end(),
                        {"--act", "device:" + std::to_string(1 + (script >> 3) % 4) + "@1"});
            if (choice & 0x04) args.insert(args.end(), {"--trace", out("t.jsonl")});
            if (choice & 0x08) args.insert(args.end(), {"--out", out("apres.json")});
            if (choice & 0x10) args.insert(args.end(), {"--phases", out("p.svg")});
            if (choice & 0x20) args.insert(args.end(), {"--expect", "A+ A-"});
            // Sometimes one output cannot be written: none of the others may appear.
            if (choice & 0x40) args.insert(args.end(), {"--out", out("absent/x.zrw")});
            if (choice & 0x80) args.insert(args.end(), {"--out", input});
            break;
    }
    std::ostringstream stdOut, stdErr;
    const int status = zarn::RunCli(args, stdOut, stdErr);
    if (status < 0 || status > 2) zarn::fuzz::Broken();
    // Every refusal says why.
    if (status == 2 && stdErr.str().find("zarn-cli : ") == std::string::npos) zarn::fuzz::Broken();
    const std::vector<std::string> left = Names(folder);
    for (const std::string& name : left) {
        // A hidden temporary file left behind.
        if (name.rfind(".zarn-", 0) == 0) zarn::fuzz::Broken();
        // A failed command leaves nothing but the diagram it read.
        if (status == 2 && fs::path(input).filename() != name) zarn::fuzz::Broken();
    }
    // The diagram read is replaced only by --out, which names it in the run that asks for it.
    if (!(choice % 4 >= 2 && (choice & 0x80))) {
        std::ifstream file(input, std::ios::binary);
        const std::string now{std::istreambuf_iterator<char>(file), {}};
        if (now != std::string(reinterpret_cast<const char*>(data + 2), size - 2))
            zarn::fuzz::Broken();
    }
    return 0;
}
