#include "Native.h"

#include "../Layout.h"
#include "../Pictures.h"

#include <algorithm>
#include <iterator>
#include <utility>

#include <emscripten.h>
#include <emscripten/bind.h>

namespace Platform {

TApplication* Application = nullptr;

namespace {

// The look of the windows that their definitions do not give: the caption bar, the close box
// and the message box, drawn as a tool window of the desktop draws them.
constexpr const char* StyleSheet = R"(
.smekhoskop { position: fixed; inset: 0; overflow: hidden; }
.smekhoskop [hidden] { display: none !important; }
.smekhoskop-window { position: absolute; margin: 0; padding: 0; border: 1px solid #6b88a8;
  box-shadow: 0 2px 10px rgb(0 0 0 / 30%); background: #99b4d1; }
/* A window waiting hidden keeps its layout: it shows at once when its turn comes. */
.smekhoskop .smekhoskop-window[hidden] { display: block !important; visibility: hidden; }
.smekhoskop-caption { height: 20px; display: flex; align-items: center; user-select: none;
  cursor: default; touch-action: none;
  background: linear-gradient(to right, #99b4d1, #b9d1ea); }
.smekhoskop-title { flex: 1; margin: 0; padding: 0 4px; font: bold 11px "MS Sans Serif";
  white-space: pre; overflow: hidden; color: #000; }
.smekhoskop-close { width: 18px; height: 16px; margin-right: 2px; padding: 0; border: 1px solid #6b88a8;
  background: #e8eef6; font: bold 12px/12px "MS Sans Serif"; color: #000; }
.smekhoskop-client { position: relative; overflow: hidden; }
.smekhoskop-control { position: absolute; box-sizing: border-box; margin: 0; }
.smekhoskop-text { overflow: hidden; line-height: normal; }
.smekhoskop-answer { display: flex; align-items: center; }
.smekhoskop-answer input { flex: none; margin: 0 4px 0 1px; }
.smekhoskop-answer label { flex: 1; }
.smekhoskop-picture { overflow: hidden; }
.smekhoskop-picture img { position: absolute; }
.smekhoskop :focus { outline: none; }
.smekhoskop :focus-visible { outline: 1px dotted #000; outline-offset: 1px; }
.smekhoskop-box { padding: 0; border: 1px solid #6b88a8; min-width: 200px;
  box-shadow: 0 2px 10px rgb(0 0 0 / 30%); background: #f0f0f0; }
.smekhoskop-box::backdrop { background: transparent; }
.smekhoskop-box .smekhoskop-message { display: flex; align-items: center; gap: 12px;
  padding: 16px 20px 8px; font: 13px "MS Sans Serif"; }
.smekhoskop-box form { display: flex; justify-content: center; padding: 8px 16px 12px; }
.smekhoskop-box button { min-width: 75px; height: 25px; }
/* A window in a column, on a phone: its caption and close box, and its answers, take a tap. */
.smekhoskop-column .smekhoskop-caption { height: 44px; }
.smekhoskop-column .smekhoskop-title { font-size: 16px; }
.smekhoskop-column .smekhoskop-close { width: 44px; height: 44px; margin: 0; border-width: 0 0 0 1px;
  font-size: 24px; line-height: 24px; }
.smekhoskop-column .smekhoskop-client { overflow-x: hidden; overflow-y: auto;
  scrollbar-gutter: stable; }
.smekhoskop-column .smekhoskop-answer input { width: 20px; height: 20px; margin: 0 4px; }
.smekhoskop-column .smekhoskop-answer label { align-self: stretch; display: flex; align-items: center; }
.smekhoskop-box-large .smekhoskop-caption { height: 44px; }
.smekhoskop-box-large .smekhoskop-title { font-size: 16px; }
.smekhoskop-box-large .smekhoskop-message { font-size: 16px; }
.smekhoskop-box-large button { min-width: 88px; height: 44px; font-size: 16px; }
.smekhoskop-ended { position: absolute; inset: 0; display: flex; flex-direction: column;
  align-items: center; justify-content: center; gap: 12px; font: 16px "Arial"; }
)";

// The information icon of the desktop's message box.
constexpr const char* InformationIcon =
    R"(<svg width="32" height="32" viewBox="0 0 32 32" aria-hidden="true"><circle cx="16" cy="16" r="15" fill="#2d6fb8"/><circle cx="16" cy="9" r="2.2" fill="#fff"/><rect x="14" y="13" width="4" height="12" rx="1" fill="#fff"/></svg>)";

// The page tells the program what happens in the windows: every element of a window carries
// its window's number, a control its own. Dragging a caption is the page's alone.
// clang-format off
EM_JS(void, ListenToThePage, (), {
    const root = document.getElementById("smekhoskop");
    const tell = (type, event, key, shift) => {
        const form = event.target.closest("[data-form]");
        const control = event.target.closest("[data-control]");
        if (!Module["smekhoskopEvent"])
            return false;
        return Module["smekhoskopEvent"](type, form ? Number(form.dataset.form) : -1,
                                         control ? Number(control.dataset.control) : -1,
                                         key || "", !!shift);
    };
    root.addEventListener("click", (event) => {
        if (event.target.closest("[data-closebox]"))
            tell("closebox", event);
        else if (event.target.closest("button[data-control]"))
            tell("click", event);
    });
    root.addEventListener("keydown", (event) => {
        const keys = ["Tab", "Enter", "ArrowUp", "ArrowDown", "ArrowLeft", "ArrowRight"];
        if (keys.includes(event.key) && tell("key", event, event.key, event.shiftKey))
            event.preventDefault();
    });
    root.addEventListener("pointerdown", (event) => {
        const frame = event.target.closest("[data-form]");
        if (!frame)
            return;
        tell("press", event);
        const caption = event.target.closest(".smekhoskop-caption");
        if (!caption || event.target.closest("[data-closebox]"))
            return;
        const startX = event.clientX - frame.offsetLeft;
        const startY = event.clientY - frame.offsetTop;
        caption.setPointerCapture(event.pointerId);
        const move = (moved) => {
            frame.style.left = (moved.clientX - startX) + "px";
            frame.style.top = (moved.clientY - startY) + "px";
            tell("moved", event);
        };
        const stop = () => {
            caption.removeEventListener("pointermove", move);
            caption.removeEventListener("pointerup", stop);
            caption.removeEventListener("pointercancel", stop);
        };
        caption.addEventListener("pointermove", move);
        caption.addEventListener("pointerup", stop);
        caption.addEventListener("pointercancel", stop);
    });
    root.addEventListener("close", (event) => {
        if (event.target.classList.contains("smekhoskop-box"))
            tell("answered", event);
    }, true);
    window.addEventListener("resize", () => {
        if (root.isConnected)
            tell("resize", {target: root});
    });
});

// The queued actions run once the page's current event is done, unless a test has already
// run them.
EM_JS(void, RunQueuedSoon, (), {
    setTimeout(() => {
        try {
            if (Module["smekhoskopEvent"])
                Module["smekhoskopEvent"]("queued", -1, -1, "", false);
        } catch (error) {
            // The program has ended meanwhile.
        }
    }, 0);
});
// The next window to make while the page is idle, once Delay milliseconds have passed and the
// page's events are done.
EM_JS(void, PrepareSoon, (int Delay), {
    setTimeout(() => {
        try {
            if (Module["smekhoskopEvent"])
                Module["smekhoskopEvent"]("prepare", -1, -1, "", false);
        } catch (error) {
            // The program has ended meanwhile.
        }
    }, Delay);
});
// A data: URL of the file Name, the Size bytes at Bytes, of the given kind: the page shows it
// without asking the browser to store anything. A page that carries the file has its URL.
EM_JS(emscripten::EM_VAL, DataAddress,
      (const char* Name, const char* Kind, const std::uint8_t* Bytes, std::size_t Size), {
    const carried = (Module["files"] || {})[UTF8ToString(Name)];
    if (typeof carried === "string")
        return Emval.toHandle(carried);
    const bytes = HEAPU8.subarray(Bytes, Bytes + Size);
    let text;
    if (bytes.toBase64) {
        text = bytes.toBase64();
    } else {
        let binary = "";
        for (let at = 0; at < bytes.length; at += 0x8000)
            binary += String.fromCharCode.apply(null, bytes.subarray(at, at + 0x8000));
        text = btoa(binary);
    }
    return Emval.toHandle("data:" + UTF8ToString(Kind) + ";base64," + text);
});
// clang-format on

TForm* FormAt(int Index) {
    if (!Application || Index < 0 || std::size_t(Index) >= Application->Forms().size())
        return nullptr;
    return Application->Forms()[std::size_t(Index)];
}

TControl* FocusedControl(const TForm& Form) {
    for (const auto& Control : Form.Controls())
        if (Control->Focused())
            return Control.get();
    return nullptr;
}

bool KeyDown(TForm& Form, TControl* Control, const std::string& Key, bool Shift) {
    static const std::pair<const char*, TKey> Keys[] = {
        {"Tab", TKey::Tab},        {"Enter", TKey::Enter},    {"ArrowUp", TKey::Up},
        {"ArrowDown", TKey::Down}, {"ArrowLeft", TKey::Left}, {"ArrowRight", TKey::Right}};
    const auto Found = std::find_if(std::begin(Keys), std::end(Keys),
                                    [&](const auto& Entry) { return Key == Entry.first; });
    if (Found == std::end(Keys))
        return false;
    if (TControl* Next = Form.KeyDown(Control, Found->second, Shift))
        Next->Native().Input.call<void>("focus");
    // An arrow on a control of ours does not scroll the page.
    return Found->second == TKey::Tab || Found->second == TKey::Enter || Control != nullptr;
}

TRect ViewportArea() {
    val Window = val::global("window");
    return {0, 0, Window["innerWidth"].as<int>(), Window["innerHeight"].as<int>()};
}

// None where scroll bars lie over what they scroll, as on phones. Measured on an empty element
// that keeps room for one as a window's client area does in a column, which costs the page a
// layout of nothing else; a zoom changes it, and the page hears of a zoom as a resize.
int ScrollBarWidth(const val& Root) {
    val Probe = NewElement("div", "", Root);
    Probe.call<void>("setAttribute", std::string("style"),
                     std::string("position:absolute;visibility:hidden;width:100px;height:1px;"
                                 "overflow-y:auto;scrollbar-gutter:stable"));
    const int Width = Probe["offsetWidth"].as<int>() - Probe["clientWidth"].as<int>();
    Probe.call<void>("remove");
    return Width;
}

void ShowIcon(TApplication::TNative& Native) {
    if (Native.Icon.empty())
        return;
    const val& Address = PagePicture(std::exchange(Native.Icon, {})).Address;
    if (Address.isUndefined())
        return;
    val Page = Document();
    val Icon = Page.call<val>("querySelector", std::string("link[rel='icon']"));
    if (Icon.isNull()) {
        Icon = NewElement("link", "", Page["head"]);
        Icon.set("rel", std::string("icon"));
    }
    Icon.set("type", std::string("image/x-icon"));
    Icon.set("href", Address);
}

// The first window, drawn by the page before the program ran, gives way to the program's, or
// to the page's word that the program has ended.
void RemoveDrawnWindows() {
    val Drawn = Document().call<val>("querySelectorAll", std::string(".smekhoskop-drawn"));
    for (int At = Drawn["length"].as<int>() - 1; At >= 0; --At)
        Drawn[At].call<void>("remove");
}

void RunQueued(TApplication::TNative& Native) {
    while (!Native.Queued.empty()) {
        std::function<void()> Action = std::move(Native.Queued.front());
        Native.Queued.pop_front();
        Action();
    }
}

} // namespace

bool PageEvent(const std::string& Type, int FormIndex, int ControlIndex, const std::string& Key,
               bool Shift) {
    if (!Application)
        return false;
    TApplication::TNative& Native = Application->Native();
    if (Type == "queued") {
        RunQueued(Native);
        return true;
    }
    if (Type == "answered") {
        Application->AnswerMessageBox();
        return true;
    }
    if (Type == "prepare") {
        ShowIcon(Native);
        if (Application->MakeNextWindow())
            PrepareSoon(0);
        return true;
    }
    if (Type == "resize") {
        Native.Viewport = ViewportArea();
        Native.ScrollBar = ScrollBarWidth(Native.Root);
        for (TForm* Form : Application->Forms())
            if (Form->Visible())
                PlaceWindow(*Form);
        if (Native.Active)
            SizeMessageBox(*Native.Active);
        return true;
    }
    TForm* Form = FormAt(FormIndex);
    if (!Form)
        return false;
    TControl* Control = ControlIndex >= 0 && std::size_t(ControlIndex) < Form->Controls().size()
                            ? Form->Controls()[std::size_t(ControlIndex)].get()
                            : nullptr;
    if (Type == "click" && Control) {
        Control->RunOnClick();
        return true;
    }
    if (Type == "closebox") {
        Form->CloseBoxPressed();
        return true;
    }
    if (Type == "press") {
        Raise(*Form);
        return false;
    }
    if (Type == "moved") {
        Form->Native().Moved = true;
        return true;
    }
    if (Type == "key")
        return KeyDown(*Form, Control ? Control : FocusedControl(*Form), Key, Shift);
    return false;
}

EMSCRIPTEN_BINDINGS(smekhoskop) {
    emscripten::function("smekhoskopEvent", &PageEvent);
}

val Document() {
    return val::global("document");
}

val NewElement(const char* Tag, const char* Class, val Parent) {
    val Element = Document().call<val>("createElement", std::string(Tag));
    if (Class && *Class)
        Element.set("className", std::string(Class));
    if (!Parent.isUndefined())
        Parent.call<void>("appendChild", Element);
    return Element;
}

void SetStyle(val& Element, const char* Property, const std::string& Value) {
    Element["style"].call<void>("setProperty", std::string(Property), Value);
}

std::string Pixels(int Value) {
    return std::to_string(Value) + "px";
}

std::string ColourOf(TColor Color) {
    return "rgb(" + std::to_string(Color.Red) + " " + std::to_string(Color.Green) + " " +
           std::to_string(Color.Blue) + ")";
}

std::string Escaped(std::string_view Text) {
    if (Text.find_first_of("&<>\"\r") == std::string_view::npos)
        return std::string(Text);
    std::string Markup;
    Markup.reserve(Text.size());
    for (const char Character : Text)
        switch (Character) {
        case '&':
            Markup += "&amp;";
            break;
        case '<':
            Markup += "&lt;";
            break;
        case '>':
            Markup += "&gt;";
            break;
        case '"':
            Markup += "&quot;";
            break;
        case '\r': // which the page's reader would take for a line's end
            Markup += "&#13;";
            break;
        default:
            Markup += Character;
        }
    return Markup;
}

std::string PlacedAt(const TRect& Box) {
    return "left:" + Pixels(Box.Left) + ";top:" + Pixels(Box.Top) + ";width:" + Pixels(Box.Width) +
           ";height:" + Pixels(Box.Height) + ";";
}

TApplication::TNative::~TNative() {
    if (!Root.isUndefined())
        Root.call<void>("remove");
}

TApplication::TApplication() : FNative(std::make_unique<TNative>()) {
    Application = this;
}

TApplication::~TApplication() {
    FForms.clear();
    FNative.reset();
    if (Application == this)
        Application = nullptr;
}

void TApplication::Initialize() {
    val Page = Document();
    if (Page.isUndefined() || Page["body"].isNull())
        throw EPlatformError("needs a page to show its windows in");
    if (val Loading = Page.call<val>("getElementById", std::string("loading")); !Loading.isNull())
        Loading.call<void>("remove");
    if (Page.call<val>("getElementById", std::string("smekhoskop-style")).isNull()) {
        val Style = NewElement("style", "", Page["head"]);
        Style.set("id", std::string("smekhoskop-style"));
        Style.set("textContent", std::string(StyleSheet));
    }
    FNative->Viewport = ViewportArea();
    FNative->Root = NewElement("div", "smekhoskop", Page["body"]);
    FNative->Root.set("id", std::string("smekhoskop"));
    FNative->ScrollBar = ScrollBarWidth(FNative->Root);
    ListenToThePage();
}

void TApplication::SetTitle(std::string_view Title) {
    FTitle = Title;
    Document().set("title", FTitle);
}

// The page's own icon stands until the page is first idle: the program's is read then, not
// while its first window is being made.
void TApplication::SetIcon(std::string_view Picture) {
    FNative->Icon = Picture;
}

TForm* TApplication::ActiveForm() const {
    return FNative->Active;
}

// The page's loop is the browser's: the program goes on with its events.
int TApplication::Run() {
    ShowMainForm();
    RemoveDrawnWindows();
    return FExitStatus;
}

void TApplication::ReportError(const std::string& Line) {
    std::fprintf(stderr, "%s\n", Line.c_str());
}

// A page cannot close its own tab: it says that the program has ended, and offers to start
// afresh.
void TApplication::Terminate() {
    FTerminated = true;
    for (const auto& Form : FForms)
        Form->Hide();
    RemoveDrawnWindows();
    // Without the page's root the program never got to show anything.
    if (!FNative->Ended.isUndefined() || FNative->Root.isUndefined())
        return;
    FNative->Ended = NewElement("div", "smekhoskop-ended", FNative->Root);
    val Line = NewElement("p", "", FNative->Ended);
    Line.set("textContent", std::string("Смехоскоп завершил работу."));
    Line.call<void>("setAttribute", std::string("role"), std::string("status"));
    val Again = NewElement("button", "", FNative->Ended);
    Again.set("textContent", std::string("Начать снова"));
    Again.set("onclick", val::global("Function").new_(std::string("location.reload()")));
    Again.call<void>("focus");
}

void PrepareWindowsSoon() {
    TApplication::TNative& Native = Application->Native();
    if (!Native.Preparing) {
        Native.Preparing = true;
        PrepareSoon(TApplication::PrepareDelay);
    }
}

void TApplication::ProcessMessages() {
    RunQueued(*FNative);
}

void TApplication::Queue(std::function<void()> Action) {
    FNative->Queued.push_back(std::move(Action));
    RunQueuedSoon();
}

// A modal dialog over the windows: nothing under it takes input until it is answered.
void TApplication::ShowNativeMessageBox(const TForm& Owner) {
    if (FNative->MessageBox.isUndefined()) {
        val Box = NewElement("dialog", "smekhoskop-box", FNative->Root);
        Box.call<void>("setAttribute", std::string("aria-labelledby"),
                       std::string("smekhoskop-box-caption"));
        Box.call<void>("setAttribute", std::string("aria-describedby"),
                       std::string("smekhoskop-box-text"));
        val Caption = NewElement("div", "smekhoskop-caption", Box);
        val Title = NewElement("p", "smekhoskop-title", Caption);
        Title.set("id", std::string("smekhoskop-box-caption"));
        val Message = NewElement("div", "smekhoskop-message", Box);
        val Icon = NewElement("span", "", Message);
        Icon.set("innerHTML", std::string(InformationIcon));
        val Text = NewElement("p", "", Message);
        Text.set("id", std::string("smekhoskop-box-text"));
        val Form = NewElement("form", "", Box);
        Form.set("method", std::string("dialog"));
        val Ok = NewElement("button", "", Form);
        Ok.set("textContent", std::string("OK"));
        FNative->MessageBox = Box;
    }
    val Box = FNative->MessageBox;
    Box.call<val>("querySelector", std::string(".smekhoskop-title"))
        .set("textContent", FMessageBox->Caption);
    Box.call<val>("querySelector", std::string("#smekhoskop-box-text"))
        .set("textContent", FMessageBox->Text);
    SizeMessageBox(Owner);
    Box.call<void>("showModal");
}

void SizeMessageBox(const TForm& Owner) {
    val& Box = Application->Native().MessageBox;
    if (!Box.isUndefined())
        Box["classList"].call<void>("toggle", std::string("smekhoskop-box-large"),
                                    Owner.Native().InColumn);
}

void TApplication::AnswerMessageBox() {
    if (!FNative->MessageBox.isUndefined() && FNative->MessageBox["open"].as<bool>())
        FNative->MessageBox.call<void>("close");
    MessageBoxAnswered();
}

bool TApplication::OpenDocument(std::string_view Address) {
    val::global("window").call<val>("open", std::string(Address), std::string("_blank"),
                                    std::string("noopener"));
    return true;
}

const TPagePicture& PagePicture(std::string_view Name) {
    auto& Pictures = Application->Native().Pictures;
    if (auto Found = Pictures.find(Name); Found != Pictures.end())
        return Found->second;
    TPagePicture Picture;
    // Read through by our decoder, which warns of a damaged picture as on the desktops; shown
    // by the browser from the same bytes.
    if (const TBitmap Bitmap = MeasurePicture(Name); Bitmap.Width > 0) {
        const std::span<const std::uint8_t> Bytes = ResourceBytes(Name);
        const std::string File(Name);
        Picture = {val::take_ownership(DataAddress(
                       File.c_str(), Name.ends_with(".jpg") ? "image/jpeg" : "image/x-icon",
                       Bytes.data(), Bytes.size())),
                   Bitmap.Width, Bitmap.Height};
    }
    return Pictures.emplace(std::string(Name), Picture).first->second;
}

} // namespace Platform
