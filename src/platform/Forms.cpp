#include "Forms.h"

#include <algorithm>

// What windows and the application do whatever the toolkit beneath them.

namespace Platform {

TNotifyEvent TForm::MethodAddress(std::string_view) {
    return nullptr;
}

TNotifyEvent TForm::Handler(const std::optional<std::string>& Name) {
    if (!Name)
        return nullptr;
    TNotifyEvent Found = MethodAddress(*Name);
    if (!Found)
        throw EDefinitionError(FClassName + " has no handler " + *Name);
    return Found;
}

const TControl* TForm::ActiveControl(const TFormDef& Form) const {
    if (!Form.ActiveControl)
        return nullptr;
    const TControl* Active = FindControl(*Form.ActiveControl);
    if (!Active)
        throw EDefinitionError(FClassName + " has no control " + *Form.ActiveControl + " to focus");
    return Active;
}

std::function<void()> TForm::CloseBoxHandler(const TFormDef& Form) {
    if (TNotifyEvent OnCloseBox = Handler(Form.OnCloseBox))
        return [this, OnCloseBox] { OnCloseBox(*this); };
    return [this] { Close(); };
}

void TForm::Close() {
    if (Application && Application->MainForm() == this)
        Application->Terminate();
    else
        Hide();
}

TControl* TForm::FindControl(std::string_view Name) const {
    auto Found = std::ranges::find(FControls, Name, &TControl::Name);
    return Found == FControls.end() ? nullptr : Found->get();
}

void TApplication::Adopt(std::unique_ptr<TForm> Form, const TFormDef& Definition) {
    TForm& Adopted = *Form;
    FForms.push_back(std::move(Form));
    Adopted.Load(Definition);
}

std::vector<TForm*> TApplication::Forms() const {
    std::vector<TForm*> Result;
    for (const auto& Form : FForms)
        Result.push_back(Form.get());
    return Result;
}

void TApplication::ShowMainForm() {
    if (TForm* Main = MainForm())
        Main->Show();
}

} // namespace Platform
