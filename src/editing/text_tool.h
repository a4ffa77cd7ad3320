// The text tool: one free text label, placed where the user clicks, typed in a box and drawn at
// normal or double height.
#pragma once

#include "platform/host.h"
#include "session/session.h"

namespace zarn {

// "Texte": under the command lock and while the label table has room, marks the document
// modified and places one label; with a full table it does nothing.
void PlaceText(Session& s, Host& host);

// The body of the command: at most one label, none when the position or the text is given up.
// The typed text keeps its first 16 characters, each dash and the minus sign stored as "-"; a
// character that Windows-1252 cannot hold is named in the prompt and the text asked again.
void PlaceTextLabel(Session& s, Host& host);

}  // namespace zarn
