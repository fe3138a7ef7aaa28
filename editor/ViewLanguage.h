#pragma once

#include <functional>
#include <string>

#include "core/ColumnLanguage.h"
#include "core/SettingsRecord.h"
#include "core/TextStyle.h"
#include "resources/CommandIds.h"
#include "ui/CommandTarget.h"

class ByteEditor;
class LanguageLexer;

// The language one view shows its text in (View > Language): none, so plain text as always,
// or one of the column languages, whose lexer colours the text over the window's text style.
// The choice comes from what the user picked for the text's name before, else from the name
// or the first line; a pick is remembered for the name in the settings.
class ViewLanguage : public CommandTarget {
public:
    // `restyle` gives the control its text style again (after a lexer came or went, which
    // resets the control's styles).
    ViewLanguage(ByteEditor& control, SettingsRecord& settings, std::function<void()> restyle);
    ~ViewLanguage() override;
    ViewLanguage(const ViewLanguage&) = delete;
    ViewLanguage& operator=(const ViewLanguage&) = delete;

    Language Current() const { return m_language; }
    // The text now has this name (a remote file's name or a local file's path): takes the
    // language picked for it before, else one the user picked for this window and remembers
    // it for the name, else the language of the name or of the first line.
    void ChooseFor(const std::string& name);
    void Set(Language language);
    // Colours the language's styles over the text style just applied.
    void ApplyLook(const TextStyleLook& look);

    bool OnCommand(Cmd id) override;
    bool OnUpdateCommand(Cmd id, CommandState& state) override;

private:
    std::string FirstLines() const;

    ByteEditor& m_control;
    SettingsRecord& m_settings;
    std::function<void()> m_restyle;
    LanguageLexer* m_lexer = nullptr;
    Language m_language = Language::Plain;
    std::string m_name;
    bool m_picked = false; // by the user, in this window
};
