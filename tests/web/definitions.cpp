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

std::string Colour(TColor Color) {
    return "[" + std::to_string(Color.Red) + ", " + std::to_string(Color.Green) + ", " +
           std::to_string(Color.Blue) + "]";
}

// Dereferences the fields without a check, so the font must come from a definition that Resolve
// has filled in.
std::string Font(const TFontDef& Font) {
    return "{\"name\": " + Quoted(*Font.Name) + ", \"height\": " + std::to_string(*Font.Height) +
           ", \"bold\": " + (*Font.Bold ? "true" : "false") +
           ", \"underline\": " + (*Font.Underline ? "true" : "false") +
           ", \"color\": " + Colour(*Font.Color) + "}";
}

} // namespace

// Builds the whole JSON object in one string and prints it at the end. Each window becomes a key
// of that object, and the list of views is added as one more key after them.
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
        // Kept in a local because Control below refers into its list of controls.
        const TFormDef Form = Resolve(*Definition);
        // A length above 1 means that something follows the opening brace, so a comma is due
        // before this window.
        Json += std::string(Json.size() > 1 ? "," : "") + "\n" + Quoted(Name) +
                ": {\"caption\": " + Quoted(*Form.Caption) +
                ", \"width\": " + std::to_string(*Form.ClientWidth) +
                ", \"height\": " + std::to_string(*Form.ClientHeight) + ", \"controls\": [";
        for (std::size_t Index = 0; Index < Form.Controls.size(); ++Index) {
            const TControlDef& Control = Form.Controls[Index];
            // The comma depends on Index, as the first control has none before it. An alignment
            // other than Center is printed as left.
            Json += std::string(Index ? "," : "") + "\n  {\"name\": " + Quoted(Control.Name) +
                    ", \"kind\": \"" + KindName(*Control.Kind) +
                    "\", \"parent\": " + Quoted(*Control.Parent) +
                    ", \"left\": " + std::to_string(*Control.Left) +
                    ", \"top\": " + std::to_string(*Control.Top) +
                    ", \"width\": " + std::to_string(*Control.Width) +
                    ", \"height\": " + std::to_string(*Control.Height) +
                    ", \"autoSize\": " + (*Control.AutoSize ? "true" : "false") +
                    ", \"visible\": " + (*Control.Visible ? "true" : "false") +
                    ", \"caption\": " + Quoted(*Control.Caption) +
                    ", \"font\": " + Font(Control.Font) + ", \"alignment\": \"" +
                    (*Control.Alignment == TAlignment::Center ? "center" : "left") +
                    "\", \"wordWrap\": " + (*Control.WordWrap ? "true" : "false") + "}";
        }
        Json += "]}";
    }
    Json += ",\n\"views\": [";
    // Here the last character tells whether a comma is due: it is the opening bracket just before
    // the first name.
    for (const TView& View : Views())
        Json += std::string(Json.back() == '[' ? "" : ", ") + Quoted(View.Name);
    std::puts((Json + "]\n}").c_str());
}
