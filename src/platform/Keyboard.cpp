/*
 * Works out what Tab, Enter and the arrow keys do in a window. PressKey picks the rule for the
 * key, and the rules walk the form's TabOrder afresh on each call, so no state is kept here
 * between keys. The functions return the control the focus should go to, or null for no move, and
 * do not set the focus themselves; checking an answer and clicking a button do happen here.
 */
#include "Keyboard.h"

#include <algorithm>
#include <iterator>

namespace Platform {
namespace {

// What stands Step places from From in Ring, round; null when From is not in it or stands alone.
template <class T> T* StepRound(const std::vector<T*>& Ring, const T* From, int Step) {
    const auto Here = std::find(Ring.begin(), Ring.end(), From);
    if (Ring.size() < 2 || Here == Ring.end())
        return nullptr;
    // Count is signed and added before the remainder so that a step back from the start stays in
    // range: with 3 entries, index 0 and Step -1 give (0 - 1 + 3) % 3 = 2.
    const auto Count = std::ptrdiff_t(Ring.size());
    return Ring[std::size_t(((Here - Ring.begin()) + Step + Count) % Count)];
}

} // namespace

std::vector<TRadioButton*> AnswerGroup(const TControl& Answer) {
    std::vector<TRadioButton*> Group;
    // Goes by each answer's own Visible setting, so the group comes out the same while its panel
    // is hidden.
    for (TControl* Control : Answer.Form().TabOrder())
        if (IsAnswerInView(*Control, AnswerGroupPanel(Answer)))
            Group.push_back(static_cast<TRadioButton*>(Control));
    return Group;
}

TControl* NextTabStop(const TForm& Form, const TControl* From, int Step) {
    const std::vector<TControl*>& Order = Form.TabOrder();
    const auto Count = std::ptrdiff_t(Order.size());
    const auto Here = std::find(Order.begin(), Order.end(), From);
    // From the window itself, Tab starts at the first control and Shift+Tab at the last.
    std::ptrdiff_t Index = Here == Order.end() ? (Step > 0 ? -1 : 0) : Here - Order.begin();
    const bool FromAnswer = From && Here != Order.end() && KindTraits(From->Kind()).IsAnswer;
    // At most one full round, which ends on From itself: a lone ordinary stop is returned again,
    // while null means nothing else can be reached.
    for (std::ptrdiff_t Tried = 0; Tried < Count; ++Tried) {
        Index = (Index + Step + Count) % Count;
        TControl* Candidate = Order[std::size_t(Index)];
        if (!Candidate->Showing())
            continue;
        if (!KindTraits(Candidate->Kind()).IsAnswer)
            return Candidate;
        // Tab leaves a group as a whole, so the other answers beside From are passed over.
        if (FromAnswer && IsAnswerIn(*Candidate, From->Parent()))
            continue;
        // A group of answers is one stop: its chosen answer, or its first.
        const std::vector<TRadioButton*> Group = AnswerGroup(*Candidate);
        const auto Chosen =
            std::find_if(Group.begin(), Group.end(), [](TRadioButton* A) { return A->Checked(); });
        // Group has at least the showing Candidate in it, so front() is valid.
        return Chosen != Group.end() ? *Chosen : Group.front();
    }
    return nullptr;
}

TRadioButton* NextAnswer(const TRadioButton& Answer, int Step) {
    TRadioButton* Next = StepRound(AnswerGroup(Answer), &Answer, Step);
    // The choice follows the arrows only if the answer left was the chosen one; otherwise just the
    // focus moves.
    if (Next && Answer.Checked())
        Next->SetChecked(true);
    return Next;
}

void PressEnter(TForm& Form, TControl* Focused) {
    // A focused button takes Enter ahead of the default one.
    if (Focused && KindTraits(Focused->Kind()).IsButton)
        static_cast<TButtonControl*>(Focused)->Click();
    else if (TButtonControl* Default = Form.DefaultButton(); Default && Default->Showing())
        Default->Click();
}

TControl* PressKey(TForm& Form, TControl* Focused, TKey Key, bool Shift) {
    switch (Key) {
    case TKey::Tab:
        return NextTabStop(Form, Focused, Shift ? -1 : 1);
    case TKey::Enter:
        PressEnter(Form, Focused);
        return nullptr;
    case TKey::Up:
    case TKey::Left:
    case TKey::Down:
    case TKey::Right: {
        if (!Focused)
            return nullptr;
        const int Step = Key == TKey::Up || Key == TKey::Left ? -1 : 1;
        if (KindTraits(Focused->Kind()).IsAnswer)
            return NextAnswer(static_cast<TRadioButton&>(*Focused), Step);
        return NextBeside(*Focused, Step);
    }
    }
    return nullptr;
}

TControl* NextBeside(const TControl& Control, int Step) {
    const std::vector<TControl*>& Order = Control.Form().TabOrder();
    std::vector<TControl*> Beside;
    // Only showing controls with the same parent form the ring, so the arrows neither enter nor
    // leave a panel.
    std::copy_if(Order.begin(), Order.end(), std::back_inserter(Beside), [&](const TControl* Stop) {
        return Stop->Parent() == Control.Parent() && Stop->Showing();
    });
    return StepRound(Beside, &Control, Step);
}

} // namespace Platform
