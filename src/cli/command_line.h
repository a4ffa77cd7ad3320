// What zarn-cli's subcommands share: the exit statuses, where they write, how a line is printed
// and a diagram read.
#pragma once

#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "document/document.h"
#include "document/status.h"

namespace zarn::cli {

// One rule for every subcommand.
enum ExitStatus : int {
    kDone = 0,
    // The property checked does not hold: a problem found by `check`, a sequence that differs
    // from the one expected (`--expect`, or written on the diagram).
    kPropertyFails = 1,
    // Something could not be read or written: a file, a folder, an option, an output, standard
    // output, memory.
    kNotReadOrWritten = 2,
};

// Where a command writes, and what it calls before it draws anything.
struct Streams {
    std::ostream& Out;
    std::ostream& Err;
    const std::function<void()>& BeforeDrawing;

    void PrepareDrawing() const {
        if (BeforeDrawing) BeforeDrawing();
    }
};

// One line of what the program prints. What came from outside (names, values, labels and other
// texts of the file) is shown so that the terminal takes no part of it as a command of its own.
void Say(std::ostream& out, const std::string& line);

// One line on standard error: "zarn-cli : " and the text.
void Complain(std::ostream& err, const std::string& text);

// Reads a diagram in any of the forms read (.zrw, .json) into `doc`. A file that holds more than
// its diagram, which a save would not write back, is read with a warning on ERR.
Status ReadAnyDiagram(const std::string& path, Document& doc, std::ostream& err);

// The diagram at PATH, or nothing once ERR has been told why it could not be read.
std::unique_ptr<Document> LoadDiagram(const std::string& path, std::ostream& err);

// A whole number from 1 to `max` written in decimal digits only, the whole text; 0 otherwise.
int PositiveNumber(std::string_view text, int max);

// Says that standard output could not be written, with the system's reason (errno) when there is
// one.
void StandardOutputFailed(std::ostream& err);

// Flushes standard output (or whatever stands for it): a full disk, a closed output or a reader
// gone is a failure like any other write.
bool StreamWritten(std::ostream& out, std::ostream& err);

// The subcommands, each given the whole command line (its name first).
int Convert(const std::vector<std::string>& args, const Streams& io);
int Check(const std::vector<std::string>& args, const Streams& io);
int Run(const std::vector<std::string>& args, const Streams& io);
int Grade(const std::vector<std::string>& args, const Streams& io);
int List(const std::vector<std::string>& args, const Streams& io);

}  // namespace zarn::cli
