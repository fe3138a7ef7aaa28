/*
 * Holds the language of a view and the lexer that goes with it, and stores choices by name in the
 * settings. ChooseFor decides when a name arrives and OnCommand when the user picks a language;
 * both pass the result to Set, which swaps the lexer and calls the restyle function. The lexer is
 * owned here, so the control must let go of it before it is deleted.
 */
#include "editor/ViewLanguage.h"

#include <algorithm>
#include <utility>

#include "core/LanguageChoice.h"
#include "editor/ByteEditor.h"
#include "editor/LanguageLexer.h"

namespace {
struct LanguageCommand {
    Cmd id;
    Language language;
};
constexpr LanguageCommand Commands[] = {
    { Cmd::LanguagePlain, Language::Plain },
    { Cmd::LanguageJcl, Language::Jcl },
    { Cmd::LanguageCobol, Language::Cobol },
    { Cmd::LanguageAssembler, Language::Assembler },
    { Cmd::LanguageRexx, Language::Rexx },
};

const LanguageCommand* Find(Cmd id)
{
    for (const LanguageCommand& command : Commands)
        if (command.id == id)
            return &command;
    return nullptr;
}

// The first line decides; a few kilobytes hold it whatever the text's size.
constexpr long kFirstLinesRead = 4096;
} // namespace

ViewLanguage::ViewLanguage(
    ByteEditor& control, SettingsRecord& settings, std::function<void()> restyle)
    : m_control(control)
    , m_settings(settings)
    , m_restyle(std::move(restyle))
{ }

ViewLanguage::~ViewLanguage()
{
    // The control may still paint while going; it must not reach a lexer that is gone.
    if (m_lexer)
        m_control.setLexer(nullptr);
    delete m_lexer;
}

std::string ViewLanguage::FirstLines() const
{
    return m_control.GetTextRange(0, std::min(m_control.GetTextLength(), kFirstLinesRead));
}

void ViewLanguage::ChooseFor(const std::string& name)
{
    // A repeated name changes nothing, so the language is decided once for each new name.
    if (name.empty() || name == m_name)
        return;
    m_name = name;
    // A choice stored for the name comes first, then a language picked by hand, which is stored
    // under the name, and last a guess from the name and the first lines.
    if (const auto chosen = m_settings.LanguageChoices.ChoiceFor(name)) {
        Set(LanguageNamed(*chosen));
        return;
    }
    if (m_picked) {
        m_settings.LanguageChoices.Choose(name, std::string(LanguageName(m_language)));
        return;
    }
    Set(ChooseLanguage(name, FirstLines()));
}

void ViewLanguage::Set(Language language)
{
    if (language == m_language)
        return;
    m_language = language;
    // Kept until the control has its new lexer, as the control still uses the old one up to then.
    LanguageLexer* old = m_lexer;
    m_lexer = language == Language::Plain ? nullptr : new LanguageLexer(language);
    // QScintilla styles the whole text when a lexer comes: the lexer waits for the view to ask.
    if (m_lexer)
        m_lexer->SetWaiting(true);
    m_control.setLexer(m_lexer);
    if (m_lexer) {
        m_lexer->SetWaiting(false);
        // Puts the end of the styled text back to 0, so the control asks the new lexer for styles
        // when it needs them.
        m_control.SendScintilla(QsciScintillaBase::SCI_STARTSTYLING, 0UL, 0L);
    }
    delete old;
    // Without a lexer nothing would overwrite the styles the old one left in the text.
    if (!m_lexer)
        m_control.SendScintilla(QsciScintillaBase::SCI_CLEARDOCUMENTSTYLE);
    m_restyle();
}

void ViewLanguage::ApplyLook(const TextStyleLook& look)
{
    if (m_lexer)
        m_lexer->ApplyLook(look);
}

bool ViewLanguage::OnCommand(Cmd id)
{
    if (id == Cmd::PrintInColour) {
        m_settings.PrintInColour = !m_settings.PrintInColour;
        return true;
    }
    const LanguageCommand* command = Find(id);
    if (!command)
        return false;
    // Set before the call to Set, which returns early for the same language: picking the current
    // one still counts, and ChooseFor can store it once a name comes.
    m_picked = true;
    Set(command->language);
    if (!m_name.empty())
        m_settings.LanguageChoices.Choose(m_name, std::string(LanguageName(command->language)));
    return true;
}

bool ViewLanguage::OnUpdateCommand(Cmd id, CommandState& state)
{
    if (id == Cmd::PrintInColour) {
        state.checked = m_settings.PrintInColour;
        return true;
    }
    const LanguageCommand* command = Find(id);
    if (!command)
        return false;
    state.enabled = true;
    state.checked = command->language == m_language;
    return true;
}
