// zarn-cli in the same process, on any diagram, with its outputs in a scratch folder: whatever the
// exit status, a failure (status 2) leaves no output, nothing leaves a temporary file, and the
// diagram read is never replaced but by --out, and every SVG written is well formed. Some inputs
// run the program as a shell starts it, its standard output closed or on a full device: what prints
// is then a failure, never a line in one of its files. The input: a byte choosing the command and
// its outputs, a byte of steps, clicks, holds and standard output, then the diagram (JSON when it
// starts with "{", the file format otherwise).
#ifndef _WIN32
#include <fcntl.h>
#include <stdio_ext.h>
#include <unistd.h>
#endif

#include <QGuiApplication>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "cli/cli.h"
#include "document/file_io.h"
#include "export/xml_check.h"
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

#ifndef _WIN32
// Standard output as the program may be started with it: closed, or on a full device; the
// process's own is given back at the end of the scope.
class StandardOutput {
  public:
    enum Kind { kClosed, kFull };
    explicit StandardOutput(Kind kind) {
        std::fflush(stdout);
        saved_ = ::dup(1);
        if (saved_ < 0) std::abort();
        if (kind == kClosed) {
            ::close(1);
        } else {
            const int full = ::open("/dev/full", O_WRONLY);
            if (full < 0 || ::dup2(full, 1) != 1) std::abort();
            ::close(full);
        }
    }
    ~StandardOutput() {
        // What the failed writes left in the buffer is dropped, not written to the real output.
        __fpurge(stdout);
        std::clearerr(stdout);
        std::cout.clear();
        ::dup2(saved_, 1);
        ::close(saved_);
    }
    StandardOutput(const StandardOutput&) = delete;
    StandardOutput& operator=(const StandardOutput&) = delete;

  private:
    int saved_ = -1;
};
#endif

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
            // Small pictures mostly: coding a full surface's pixels costs a hundred times more
            // under the sanitizers, for paths that the small ones take too.
            if ((choice & 0x20) || !(script & 0x80))
                args.insert(args.end(), {"--size", (choice & 0x20) ? "64x48" : "160x120"});
            break;
        }
        default:
            args = {"run", input, "--steps", std::to_string(1 + script % 6)};
            args.insert(args.end(),
                        {"--act", "device:" + std::to_string(1 + (script >> 3) % 4) + "@1"});
            // With the program's own standard output, the trace goes there.
            if (choice & 0x04)
                args.insert(args.end(), {"--trace", (script & 0x60) ? "-" : out("t.jsonl")});
            if (script & 0x80)
                args.insert(args.end(),
                            {"--hold", "device:" + std::to_string(1 + (script >> 3) % 4) + "@1-" +
                                           std::to_string(1 + script % 6)});
            if (choice & 0x08) args.insert(args.end(), {"--out", out("apres.json")});
            if (choice & 0x10) args.insert(args.end(), {"--phases", out("p.svg")});
            if (choice & 0x20) args.insert(args.end(), {"--expect", "A+ A-"});
            // Sometimes one output cannot be written: none of the others may appear.
            if (choice & 0x40) args.insert(args.end(), {"--out", out("absent/x.zrw")});
            if (choice & 0x80) args.insert(args.end(), {"--out", input});
            break;
    }
    std::ostringstream stdOut, stdErr;
    int status = 0;
#ifndef _WIN32
    if (const unsigned streams = (script >> 5) & 3; streams != 0) {
        const StandardOutput output(streams == 1 ? StandardOutput::kClosed : StandardOutput::kFull);
        // As the program starts, but for its messages, kept from the fuzzer's own output.
        zarn::KeepStandardStreamsOpen();
        status = zarn::RunCli(args, std::cout, stdErr);
        // `check` and `run` always print: a standard output that takes nothing fails them.
        if (args[0] != "convert" && status != 2) zarn::fuzz::Broken();
    } else
#endif
    {
        status = zarn::RunCli(args, stdOut, stdErr);
    }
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
    // Every SVG made, the drawing's or the phase diagram's, is one a reader opens.
    if (status != 2) {
        for (const char* name : {"a.svg", "p.svg"}) {
            std::ifstream file(folder / name, std::ios::binary);
            if (!file) continue;
            const std::string svg{std::istreambuf_iterator<char>(file), {}};
            if (!zarn::test::XmlFault(svg).empty()) zarn::fuzz::Broken();
        }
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
