#include "Native.h"

#include "../Keyboard.h"

#include <utility>

#include <emscripten.h>
#include <emscripten/bind.h>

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
        if (!Module["smekhoskopEvent"])
            return false;
        return Module["smekhoskopEvent"](Module["SmekhoskopEvents"][type],
                                         form ? Number(form.dataset.form) : -1,
                                         control ? Number(control.dataset.control) : -1,
                                         key ? Module["SmekhoskopKeys"][key].value : -1, !!shift);
    };
    root.addEventListener("click", (event) => {
        if (event.target.closest("[data-closebox]"))
            tell("closebox", event);
        else if (event.target.closest("button[data-control],input"))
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

// The page tells the program of Event, one of its own turns, once Delay milliseconds have passed
// and the page's events are done: "queued", to run the queued actions, unless a test has
// already run them; "prepare", to make the next window while the page is idle.
EM_JS(void, TellSoon, (const char* Event, int Delay), {
    const event = UTF8ToString(Event);
    setTimeout(() => {
        try {
            if (Module["smekhoskopEvent"])
                Module["smekhoskopEvent"](Module["SmekhoskopEvents"][event], -1, -1, -1, false);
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

bool KeyDown(TForm& Form, TControl* Control, TKey Key, bool Shift) {
    if (TControl* Next = PressKey(Form, Control, Key, Shift))
        Next->Native().Input.call<void>("focus");
    // An arrow on a control of ours does not scroll the page.
    return Key == TKey::Tab || Key == TKey::Enter || Control != nullptr;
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

bool PageEvent(TPageEvent Type, int FormIndex, int ControlIndex, int Key, bool Shift) {
    if (!Application)
        return false;
    TApplication::TNative& Native = Application->Native();
    if (Type == TPageEvent::Queued) {
        RunQueued(Native);
        return true;
    }
    if (Type == TPageEvent::Answered) {
        Backend::AnswerMessageBox(*Application);
        return true;
    }
    if (Type == TPageEvent::Prepare) {
        ShowIcon(Native);
        PrepareNextWindow(*Application);
        return true;
    }
    if (Type == TPageEvent::Resize) {
        MeasureViewport(Native);
        for (TForm* Form : Application->Forms())
            if (Form->Visible())
                PlaceWindow(*Form);
        if (TForm* Front = Application->FrontForm())
            SizeMessageBox(*Front);
        return true;
    }
    TForm* Form = FormAt(FormIndex);
    if (!Form)
        return false;
    TControl* Control = ControlIndex >= 0 && std::size_t(ControlIndex) < Form->Controls().size()
                            ? Form->Controls()[std::size_t(ControlIndex)].get()
                            : nullptr;
    if (Type == TPageEvent::Click && Control) {
        if (KindTraits(Control->Kind()).IsAnswer)
            AnswerChosen(static_cast<TRadioButton&>(*Control));
        Control->RunOnClick();
        return true;
    }
    if (Type == TPageEvent::CloseBox) {
        CloseBoxPressed(*Form);
        return true;
    }
    if (Type == TPageEvent::Press) {
        if (TakesInput(*Form))
            Form->Show();
        return false;
    }
    if (Type == TPageEvent::Moved) {
        Form->Native().Moved = true;
        return true;
    }
    if (Type == TPageEvent::Key && Key >= 0)
        return KeyDown(*Form, Control ? Control : Form->FocusedControl(), TKey(Key), Shift);
    return false;
}

// The events and keys go by number: the runtime's calls into the program keep their arguments
// in one place for each function, which a call made while the last one is still running would
// change under it (and free a string of them twice). The program itself clicks nothing through
// the page (see Backend::Click).
EMSCRIPTEN_BINDINGS(smekhoskop) {
    emscripten::enum_<TPageEvent>("SmekhoskopEvents")
        .value("click", TPageEvent::Click)
        .value("closebox", TPageEvent::CloseBox)
        .value("key", TPageEvent::Key)
        .value("press", TPageEvent::Press)
        .value("moved", TPageEvent::Moved)
        .value("answered", TPageEvent::Answered)
        .value("resize", TPageEvent::Resize)
        .value("queued", TPageEvent::Queued)
        .value("prepare", TPageEvent::Prepare);
    emscripten::enum_<TKey>("SmekhoskopKeys")
        .value("Tab", TKey::Tab)
        .value("Enter", TKey::Enter)
        .value("ArrowUp", TKey::Up)
        .value("ArrowDown", TKey::Down)
        .value("ArrowLeft", TKey::Left)
        .value("ArrowRight", TKey::Right);
    emscripten::function("smekhoskopEvent", &PageEvent);
    emscripten::function("smekhoskopDrawnInAdvance", &DrawnInAdvance);
}

void Backend::IdleTurn(TApplication&, int Delay) {
    TellSoon("prepare", Delay);
}

void Backend::ProcessMessages(TApplication& Application) {
    RunQueued(Application.Native());
}

void Backend::Queue(TApplication& Application, std::function<void()> Action) {
    Application.Native().Queued.push_back(std::move(Action));
    TellSoon("queued", 0);
}

} // namespace Platform
