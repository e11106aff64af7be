#include "Native.h"

#include <algorithm>
#include <iterator>
#include <utility>

#include <emscripten.h>

// What the page tells the program, and when the program hears of it: the windows' events, the
// viewport's size, the actions queued and the windows made while the page is idle.

namespace Platform {
namespace {

// The page tells the program what happens in the windows: every element of a window carries
// its window's number, a control its own. Dragging a caption is the page's alone.
// clang-format off
EM_JS(void, ListenToThePage, (), {
    const root = document.getElementById("smekhoskop");
    const tell = (type, event, key, shift) => {
        const form = event.target.closest("[data-form]");
        const control = event.target.closest("[data-control]");
        if (!Module["_smekhoskop_event"])
            return false;
        return Module["_smekhoskop_event"](Emval.toHandle(type),
                                           form ? Number(form.dataset.form) : -1,
                                           control ? Number(control.dataset.control) : -1,
                                           Emval.toHandle(key || ""), !!shift);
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

// The page tells the program of Type once Delay milliseconds have passed and the page's events
// are done: "queued", to run the queued actions, unless a test has already run them;
// "prepare", to make the next window while the page is idle.
EM_JS(void, TellSoon, (const char* Type, int Delay), {
    const type = UTF8ToString(Type);
    setTimeout(() => {
        try {
            if (Module["_smekhoskop_event"])
                Module["_smekhoskop_event"](Emval.toHandle(type), -1, -1, Emval.toHandle(""), false);
        } catch (error) {
            // The program has ended meanwhile.
        }
    }, Delay);
});
// clang-format on

TForm* FormAt(int Index) {
    if (!Application || Index < 0 || std::size_t(Index) >= Application->Forms().size())
        return nullptr;
    return Application->Forms()[std::size_t(Index)];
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

void RunQueued(TApplication::TNative& Native) {
    while (!Native.Queued.empty()) {
        std::function<void()> Action = std::move(Native.Queued.front());
        Native.Queued.pop_front();
        Action();
    }
}

} // namespace

void ListenToPage() {
    ListenToThePage();
}

void MeasureViewport(TApplication::TNative& Native) {
    Native.Viewport = ViewportArea();
    Native.ScrollBar = ScrollBarWidth(Native.Root);
}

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
            TellSoon("prepare", 0);
        return true;
    }
    if (Type == "resize") {
        MeasureViewport(Native);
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
        return KeyDown(*Form, Control ? Control : Form->FocusedControl(), Key, Shift);
    return false;
}

void PrepareWindowsSoon() {
    TApplication::TNative& Native = Application->Native();
    if (!Native.Preparing) {
        Native.Preparing = true;
        TellSoon("prepare", TApplication::PrepareDelay);
    }
}

void TApplication::ProcessMessages() {
    RunQueued(*FNative);
}

void TApplication::Queue(std::function<void()> Action) {
    FNative->Queued.push_back(std::move(Action));
    TellSoon("queued", 0);
}

} // namespace Platform

// What the page tells the program comes through a function of the program's own, not one bound
// by embind: the page lets no script be made from a string, and the caller embind makes
// without one cannot be entered again before it returns, which an event in the middle of
// another does (a button that Enter presses is clicked, and the page tells of the click at
// once). The texts come as the page's own values.
extern "C" EMSCRIPTEN_KEEPALIVE bool smekhoskop_event(emscripten::EM_VAL Type, int Form,
                                                      int Control, emscripten::EM_VAL Key,
                                                      bool Shift) {
    return Platform::PageEvent(Platform::val::take_ownership(Type).as<std::string>(), Form, Control,
                               Platform::val::take_ownership(Key).as<std::string>(), Shift);
}
