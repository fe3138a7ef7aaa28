#pragma once

#include <deque>
#include <string>
#include <vector>

#include "ui/DocumentPrompts.h"

// A document's prompts answered by a script: questions and messages are kept in order, Save
// As takes the next name queued (none left: cancelled), the close question the next answer
// (none left: Save).
class ScriptedDocumentPrompts final : public DocumentPrompts {
public:
    SaveChanges AskToSaveChanges(const std::string& question) override
    {
        questions.push_back(question);
        if (answers.empty())
            return SaveChanges::Save;
        const SaveChanges answer = answers.front();
        answers.pop_front();
        return answer;
    }
    std::string AskSaveAsName(const SaveAsProposal& proposal) override
    {
        proposals.push_back(proposal);
        if (saveAsNames.empty())
            return {};
        std::string name = saveAsNames.front();
        saveAsNames.pop_front();
        return name;
    }
    void TellFailure(const std::string& text) override { told.push_back(text); }
    void NoteRecentFile(const std::string& path) override { recentFiles.push_back(path); }
    void BeginBusy() override
    {
        ++busyDepth;
        ++busySteps;
    }
    void EndBusy() override { --busyDepth; }
    std::string CacheFolder() const override { return cacheFolder; }

    std::vector<std::string> questions;
    std::deque<SaveChanges> answers;
    std::vector<SaveAsProposal> proposals;
    std::deque<std::string> saveAsNames;
    std::vector<std::string> told;
    std::vector<std::string> recentFiles;
    int busyDepth = 0;
    int busySteps = 0;
    std::string cacheFolder = "/nonexistent-cache-folder";
};
