/*
 * Derives what a screen reader says from the controls' definitions, afresh on each call. A panel
 * that groups answers has no caption of its own to offer, so it borrows the window's question. The
 * announcement relies on the same test to drop that question from the window's description, so it
 * is not read twice.
 */
#include "Names.h"

#include <algorithm>

namespace Platform {

std::string AccessibleName(std::string_view Caption) {
    const auto First = Caption.find_first_not_of(' ');
    if (First == std::string_view::npos)
        return {};
    // For two spaces, "OK" and a space, First is 2 and the last letter is at 3, so 3 - 2 + 1 = 2
    // characters are kept.
    return std::string(Caption.substr(First, Caption.find_last_not_of(' ') - First + 1));
}

const TLabel* AnswerGroupQuestion(const TControl& Panel) {
    if (Panel.Kind() != TControlKind::Panel)
        return nullptr;
    const auto& Controls = Panel.Form().Controls();
    const bool HasAnswers = std::any_of(Controls.begin(), Controls.end(), [&](const auto& Control) {
        return IsAnswerInView(*Control, &Panel);
    });
    if (!HasAnswers)
        return nullptr;
    // The search covers the whole window, not just Panel, so the first label in the order of
    // Controls wins wherever it lies.
    const auto Question = std::find_if(Controls.begin(), Controls.end(), [](const auto& Control) {
        return Control->Kind() == TControlKind::Label;
    });
    return Question == Controls.end() ? nullptr : static_cast<const TLabel*>(Question->get());
}

std::string AccessibleName(const TControl& Control) {
    const TResolvedControl& Definition = Control.Definition();
    switch (Control.Kind()) {
    case TControlKind::Image:
        return Definition.Description;
    case TControlKind::Panel:
        if (const TLabel* Question = AnswerGroupQuestion(Control))
            return AccessibleName(*Question);
        return {};
    default:
        return AccessibleName(Definition.Caption);
    }
}

std::string AccessibleText(const std::vector<const TControl*>& Texts) {
    std::string Text;
    for (const TControl* Read : Texts) {
        if (!Text.empty())
            Text += ' ';
        Text += AccessibleName(*Read);
    }
    return Text;
}

std::string Announcement(const TForm& Form) {
    std::vector<const TControl*> Told = Form.DescribedBy();
    // A question that is not in the list leaves it unchanged.
    for (const auto& Panel : Form.Controls())
        if (const TLabel* Question = AnswerGroupQuestion(*Panel))
            Told.erase(std::remove(Told.begin(), Told.end(), Question), Told.end());
    return AccessibleText(Told);
}

} // namespace Platform
