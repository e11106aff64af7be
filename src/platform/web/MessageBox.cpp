#include "Native.h"

// The program's reminder: the desktop's information message box, as a modal dialog of the page.

namespace Platform {
namespace {

// The information icon of the desktop's message box.
constexpr const char* InformationIcon =
    R"(<svg width="32" height="32" viewBox="0 0 32 32" aria-hidden="true"><circle cx="16" cy="16" r="15" fill="#2d6fb8"/><circle cx="16" cy="9" r="2.2" fill="#fff"/><rect x="14" y="13" width="4" height="12" rx="1" fill="#fff"/></svg>)";

} // namespace

// A modal dialog over the windows: nothing under it takes input until it is answered.
void Backend::ShowMessageBox(TApplication& Application, const TForm& Owner) {
    TApplicationNative& Native = Application.Native();
    if (Native.MessageBox.isUndefined()) {
        val Box = NewElement("dialog", "smekhoskop-box", Native.Root);
        Box.call<void>("setAttribute", std::string("aria-labelledby"),
                       std::string("smekhoskop-box-caption"));
        Box.call<void>("setAttribute", std::string("aria-describedby"),
                       std::string("smekhoskop-box-text"));
        val Caption = NewElement("div", "smekhoskop-caption", Box);
        val Title = NewElement("p", "smekhoskop-title", Caption);
        Title.set("id", std::string("smekhoskop-box-caption"));
        // Read in its own language, the text under it in the page's.
        if (const std::string& Language = Application.Texts().InformationCaptionLanguage;
            !Language.empty())
            Title.set("lang", Language);
        val Message = NewElement("div", "smekhoskop-message", Box);
        val Icon = NewElement("span", "", Message);
        Icon.set("innerHTML", std::string(InformationIcon));
        val Text = NewElement("p", "", Message);
        Text.set("id", std::string("smekhoskop-box-text"));
        val Form = NewElement("form", "", Box);
        Form.set("method", std::string("dialog"));
        val Ok = NewElement("button", "", Form);
        Ok.set("textContent", std::string("OK"));
        Native.MessageBox = Box;
    }
    val Box = Native.MessageBox;
    const TMessageBoxState State = *Application.ActiveMessageBox();
    Box.call<val>("querySelector", std::string(".smekhoskop-title"))
        .set("textContent", State.Caption);
    Box.call<val>("querySelector", std::string("#smekhoskop-box-text"))
        .set("textContent", State.Text);
    SizeMessageBox(Owner);
    Box.call<void>("showModal");
}

void SizeMessageBox(const TForm& Owner) {
    val& Box = Application->Native().MessageBox;
    if (!Box.isUndefined())
        Box["classList"].call<void>("toggle", std::string("smekhoskop-box-large"),
                                    Owner.Native().InColumn);
}

void Backend::AnswerMessageBox(TApplication& Application) {
    val& Box = Application.Native().MessageBox;
    if (!Box.isUndefined() && Box["open"].as<bool>())
        Box.call<void>("close");
    MessageBoxAnswered(Application);
}

} // namespace Platform
