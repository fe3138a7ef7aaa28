#pragma once

#include <functional>
#include <string>

// The document's load, save and whole-text progress texts go straight to the main frame's
// message pane (not through the reporting channel), repainted at once.
void ShowDocumentStatus(const std::string& text);

// Test seam: sees every text as it is shown (the pane keeps only the newest). Pass an empty
// function to stop observing.
using DocumentStatusObserver = std::function<void(const std::string&)>;
void SetDocumentStatusObserver(DocumentStatusObserver observer);
