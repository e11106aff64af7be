// Prints every window's definition, resolved, as JSON, for the browser suite to hold the page
// to: each window's caption and client size, each control's kind, parent, box, caption and how
// its text is drawn; and the names of the windows a visitor sees, in the order of the one table
// of them.

#include "Program.h"
#include "Views.h"

#include <cstdio>
#include <string>

using namespace Platform;

namespace {

// Makes a JSON string by putting a backslash before quotes and backslashes: a"b\c becomes
// "a\"b\\c" with its outer quotes. Other bytes pass unchanged, so UTF-8 text stays as it is, and
// Text must hold no control characters.
std::string Quoted(const std::string& Text) {
    std::string Result = "\"";
    for (const char Character : Text)
        if (Character == '"' || Character == '\\')
            Result += std::string("\\") + Character;
        else
            Result += Character;
    return Result + "\"";
}

// Both button kinds share one word, so the page is not held to the difference between them. The
// switch has no default, which lets a compiler warn when a new kind is not handled.
const char* KindName(TControlKind Kind) {
    switch (Kind) {
    case TControlKind::Panel:
        return "panel";
    case TControlKind::Label:
        return "label";
    case TControlKind::RadioButton:
        return "answer";
    case TControlKind::BitBtn:
    case TControlKind::Button:
        return "button";
    case TControlKind::StaticText:
        return "text";
    case TControlKind::Image:
        return "picture";
    }
    return "";
}

std::string Value(const std::string& Text) {
    return Quoted(Text);
}

std::string Value(int Number) {
    return std::to_string(Number);
}

std::string Value(bool Flag) {
    return Flag ? "true" : "false";
}

std::string Value(TColor Color) {
    return "[" + std::to_string(Color.Red) + ", " + std::to_string(Color.Green) + ", " +
           std::to_string(Color.Blue) + "]";
}

std::string Value(TAlignment Alignment) {
    return Alignment == TAlignment::Center ? "\"center\"" : "\"left\"";
}

std::string Value(const TResolvedFont& Font);

// Appends each setting the browser suite reads, by the name the lists of settings give it.
struct TExport {
    std::string& Json;
    void operator()(std::nullptr_t, const auto&, const auto&) const {}
    void operator()(const char* Name, const auto&, const auto& Setting) const {
        Json += std::string(Json.back() == '{' ? "" : ", ") + Quoted(Name) + ": " + Value(Setting);
    }
};

std::string Value(const TResolvedFont& Font) {
    std::string Json = "{";
    FontSettings(TExport{Json}, Font);
    return Json + "}";
}

} // namespace

int main() {
    const std::pair<const char*, const TFormDef*> Windows[] = {
        {"Form1", &TForm1::Definition()},  {"AboutBox", &TAboutBox::Definition()},
        {"Form3", &TForm3::Definition()},  {"Form4", &TForm4::Definition()},
        {"Form5", &TForm5::Definition()},  {"Form6", &TForm6::Definition()},
        {"Form7", &TForm7::Definition()},  {"Form8", &TForm8::Definition()},
        {"Form9", &TForm9::Definition()},  {"Form10", &TForm10::Definition()},
        {"Form11", &TForm11::Definition()}};
    std::string Json = "{";
    for (const auto& [Name, Definition] : Windows) {
        const TResolvedForm Form = Resolve(*Definition);
        Json += std::string(Json.size() > 1 ? "," : "") + "\n" + Quoted(Name) + ": {";
        FormSettings(TExport{Json}, Form);
        Json += ", \"controls\": [";
        for (std::size_t Index = 0; Index < Form.Controls.size(); ++Index) {
            const TResolvedControl& Control = Form.Controls[Index];
            Json += std::string(Index ? "," : "") + "\n  {\"name\": " + Quoted(Control.Name) +
                    ", \"kind\": \"" + KindName(Control.Kind) + "\"";
            ControlSettings(TExport{Json}, Control);
            Json += "}";
        }
        Json += "]}";
    }
    Json += ",\n\"views\": [";
    for (const TView& View : Views())
        Json += std::string(Json.back() == '[' ? "" : ", ") + Quoted(View.Name);
    std::puts((Json + "]\n}").c_str());
}
