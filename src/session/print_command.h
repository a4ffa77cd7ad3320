// "Imprimer...": the diagram on paper, drawn afresh as vectors in black and white and fitted to
// one landscape page, whatever the screen shows.
#pragma once

#include "platform/host.h"
#include "session/session.h"

namespace zarn {

// The print dialog, then the page. The screen, the document and its name are left as they are;
// a failure is reported in a message.
void PrintDiagram(Session& s, Host& host);

// The name the print queue shows and the print dialog makes its PDF name from: the file name of
// the diagram (the one opened or saved), or "Zarn" while it has none, whatever picture an export
// wrote since.
std::string PrintTitle(const Session& s);

// The PDF the print dialog proposes when printing to a file: beside the diagram's file, with its
// name ("circuit.pdf"), else "Zarn.pdf" in the folder last opened or written; empty when none is
// known, for the dialog's own proposal.
std::string PrintFile(const Session& s);

}  // namespace zarn
