/*
 * Answers a screen reader's request for the accessible object of a window. AccessibleObject
 * collects the controls drawn on that window without windows of their own, asks the system library
 * for its standard object and wraps it in a TAccessible. The wrapper answers for the window's own
 * name, role and description and for the drawn controls, and passes other questions on to the
 * standard object. Drawn controls are numbered after the standard children, and the count, hit
 * test, lookup and enumeration all depend on that numbering. Lifetimes follow COM reference
 * counts, starting at one for the creator.
 */
#include "Native.h"

#include "../Names.h"

#include <oleacc.h>

#include <atomic>
#include <optional>

namespace Platform {
namespace {

// The accessibility library and its companion for texts and values, loaded when a screen
// reader first asks.
struct TAccessibilityLibrary {
    decltype(&CreateStdAccessibleObject) CreateStandard =
        SystemFunction<decltype(CreateStandard)>(L"oleacc.dll", "CreateStdAccessibleObject");
    decltype(&LresultFromObject) Result =
        SystemFunction<decltype(Result)>(L"oleacc.dll", "LresultFromObject");
    decltype(&SysAllocString) NewString =
        SystemFunction<decltype(NewString)>(L"oleaut32.dll", "SysAllocString");
    decltype(&VariantCopy) Copy = SystemFunction<decltype(Copy)>(L"oleaut32.dll", "VariantCopy");
    decltype(&VariantClear) Clear =
        SystemFunction<decltype(Clear)>(L"oleaut32.dll", "VariantClear");
    // All five functions or none: AccessibleObject checks this before it creates a TAccessible, so
    // the methods below call through the pointers without testing them again.
    bool Loaded() const { return CreateStandard && Result && NewString && Copy && Clear; }
};

// The static is built on the first call, which is what delays the loading, and later calls reuse
// the same pointers.
const TAccessibilityLibrary& Library() {
    static const TAccessibilityLibrary Functions;
    return Functions;
}

VARIANT Empty() {
    VARIANT Value{};
    Value.vt = VT_EMPTY;
    return Value;
}

// VT_I4 is how a simple child is named; number 0 is CHILDID_SELF, the object itself, so real
// children count from 1.
VARIANT ChildNumber(LONG Number) {
    VARIANT Child = Empty();
    Child.vt = VT_I4;
    Child.lVal = Number;
    return Child;
}

// A COM object of ours on Interface, which goes with its last reference.
template <class Interface> class TCounted : public Interface {
public:
    ULONG STDMETHODCALLTYPE AddRef() override { return ++FReferences; }
    // The count left is kept in a local because the object, and FReferences with it, is gone after
    // the delete.
    ULONG STDMETHODCALLTYPE Release() override {
        const ULONG Left = --FReferences;
        if (Left == 0)
            delete this;
        return Left;
    }

protected:
    // Virtual, so that the delete in Release reaches the derived destructor, and protected, so
    // that outside code lets go through Release instead of deleting.
    virtual ~TCounted() = default;

private:
    // Starts at one, the creator's own reference: whoever calls new must pass it on or release it.
    std::atomic<ULONG> FReferences = 1;
};

// The children of an object, one after the other, as a screen reader walks them.
class TChildren final : public TCounted<IEnumVARIANT> {
public:
    // Takes over what the items hold, strings or references, and clears them in the destructor;
    // the caller must not clear them too.
    explicit TChildren(std::vector<VARIANT> Items, ULONG Position = 0)
        : FItems(std::move(Items)), FPosition(Position) {}

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID Id, void** Object) override {
        if (!Object)
            return E_POINTER;
        *Object = nullptr;
        if (Id != __uuidof(IUnknown) && Id != __uuidof(IEnumVARIANT))
            return E_NOINTERFACE;
        *Object = static_cast<IEnumVARIANT*>(this);
        AddRef();
        return S_OK;
    }

    // Hands out up to Count copies and moves on by as many. With 5 items, position 3 and Count 4,
    // it gives 2, leaves the position at 5 and returns S_FALSE. Fetched may be null.
    HRESULT STDMETHODCALLTYPE Next(ULONG Count, VARIANT* Items, ULONG* Fetched) override {
        if (!Items)
            return E_POINTER;
        ULONG Given = 0;
        for (; Given < Count && FPosition < FItems.size(); ++Given, ++FPosition) {
            // VariantCopy clears its destination first, so the caller's slot, which may be
            // uninitialised, has to be a valid empty VARIANT before the copy.
            Items[Given] = Empty();
            Library().Copy(&Items[Given], &FItems[FPosition]);
        }
        if (Fetched)
            *Fetched = Given;
        return Given == Count ? S_OK : S_FALSE;
    }
    HRESULT STDMETHODCALLTYPE Skip(ULONG Count) override {
        // Cannot wrap below zero, as FPosition never passes the size. With 5 items at position 3,
        // skipping 4 finds 2 left, stops at 5 and returns S_FALSE.
        const ULONG Left = ULONG(FItems.size()) - FPosition;
        FPosition += std::min(Count, Left);
        return Count <= Left ? S_OK : S_FALSE;
    }
    HRESULT STDMETHODCALLTYPE Reset() override {
        FPosition = 0;
        return S_OK;
    }
    // The clone gets its own copies, since each enumerator clears its items, and continues from
    // the same position. Its first reference belongs to the caller.
    HRESULT STDMETHODCALLTYPE Clone(IEnumVARIANT** Copy) override {
        if (!Copy)
            return E_POINTER;
        std::vector<VARIANT> Items(FItems.size());
        for (std::size_t Index = 0; Index < Items.size(); ++Index) {
            Items[Index] = Empty();
            Library().Copy(&Items[Index], &FItems[Index]);
        }
        *Copy = new TChildren(std::move(Items), FPosition);
        return S_OK;
    }

private:
    ~TChildren() override {
        for (VARIANT& Item : FItems)
            Library().Clear(&Item);
    }

    std::vector<VARIANT> FItems;
    ULONG FPosition;
};

// What a screen reader learns of a window or control of ours: the desktop's own account of
// its window (place, state, focus, parent, the controls with windows of their own), with what
// the platform decides or the desktop cannot know: the name and role of each control, and the
// labels and pictures drawn on the window, as its last children.
class TAccessible final : public TCounted<IAccessible>, public IEnumVARIANT {
public:
    struct TOwn {
        std::wstring Name;
        LONG Role;
        std::wstring Description{};
    };
    static TOwn NameAndRole(const TControl& Control);

    // Takes over the caller's reference to Standard without adding one. The child count is read
    // once here and kept, so the numbers of the drawn controls stay fixed for this object's life;
    // a failed count is taken as 0.
    TAccessible(IAccessible* Standard, std::optional<TOwn> Own, std::vector<const TControl*> Drawn)
        : FStandard(Standard), FOwn(std::move(Own)), FDrawn(std::move(Drawn)) {
        if (FAILED(FStandard->get_accChildCount(&FStandardChildren)))
            FStandardChildren = 0;
    }

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID Id, void** Object) override {
        if (!Object)
            return E_POINTER;
        // IUnknown is always answered with the IAccessible pointer: COM identity needs one
        // address, and this class has two IUnknown bases.
        if (Id == __uuidof(IUnknown) || Id == __uuidof(IDispatch) || Id == __uuidof(IAccessible)) {
            *Object = static_cast<IAccessible*>(this);
            AddRef();
            return S_OK;
        }
        // Only drawn controls call for an enumerator of our own. Without them the request falls
        // through to the standard object, as does one for any other interface.
        if (Id == __uuidof(IEnumVARIANT) && !FDrawn.empty()) {
            *Object = static_cast<IEnumVARIANT*>(this);
            AddRef();
            return S_OK;
        }
        return FStandard->QueryInterface(Id, Object);
    }
    // IAccessible and IEnumVARIANT each bring their own AddRef and Release; these overrides serve
    // both, so references through either interface share one count.
    ULONG STDMETHODCALLTYPE AddRef() override { return TCounted::AddRef(); }
    ULONG STDMETHODCALLTYPE Release() override { return TCounted::Release(); }

    // Its children, where it has labels or pictures.
    HRESULT STDMETHODCALLTYPE Next(ULONG Count, VARIANT* Items, ULONG* Fetched) override {
        // The walk's position lives in the one enumerator this object keeps, so all who walk it
        // through this interface share it; Clone gives an independent walk.
        return Enumerator().Next(Count, Items, Fetched);
    }
    HRESULT STDMETHODCALLTYPE Skip(ULONG Count) override { return Enumerator().Skip(Count); }
    HRESULT STDMETHODCALLTYPE Reset() override { return Enumerator().Reset(); }
    HRESULT STDMETHODCALLTYPE Clone(IEnumVARIANT** Copy) override {
        return Enumerator().Clone(Copy);
    }

    HRESULT STDMETHODCALLTYPE get_accName(VARIANT Child, BSTR* Name) override {
        const TControl* Drawn = DrawnChild(Child);
        if (!Drawn && !(FOwn && Self(Child)))
            return FStandard->get_accName(Child, Name);
        if (!Name)
            return E_POINTER;
        // A drawn control's name is worked out at each call, while the window's own was fixed when
        // this object was made. An empty name gives a null string and S_FALSE; otherwise the
        // caller owns the new string.
        const std::wstring Text = Drawn ? NameAndRole(*Drawn).Name : FOwn->Name;
        *Name = Text.empty() ? nullptr : Library().NewString(Text.c_str());
        return Text.empty() ? S_FALSE : S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_accRole(VARIANT Child, VARIANT* Role) override {
        const TControl* Drawn = DrawnChild(Child);
        if (!Drawn && !(FOwn && Self(Child)))
            return FStandard->get_accRole(Child, Role);
        if (!Role)
            return E_POINTER;
        Role->vt = VT_I4;
        Role->lVal = Drawn ? NameAndRole(*Drawn).Role : FOwn->Role;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_accState(VARIANT Child, VARIANT* State) override {
        const TControl* Drawn = DrawnChild(Child);
        if (!Drawn)
            return FStandard->get_accState(Child, State);
        if (!State)
            return E_POINTER;
        State->vt = VT_I4;
        // A label or picture takes no input, hence read-only; one not showing is also marked
        // invisible, yet keeps its number among the children.
        State->lVal = STATE_SYSTEM_READONLY | (Drawn->Showing() ? 0 : STATE_SYSTEM_INVISIBLE);
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE accLocation(LONG* Left, LONG* Top, LONG* Width, LONG* Height,
                                          VARIANT Child) override {
        const TControl* Drawn = DrawnChild(Child);
        if (!Drawn)
            return FStandard->accLocation(Left, Top, Width, Height, Child);
        if (!Left || !Top || !Width || !Height)
            return E_POINTER;
        // A copy, because MapWindowPoints converts in place, treating the rectangle as two points.
        // With the parent's client area at 300,200 on the screen, a box from 10,20 to 110,60
        // becomes left 310, top 220, width 100, height 40.
        RECT Box = Drawn->Native().Box;
        MapWindowPoints(Drawn->Native().Parent, HWND_DESKTOP, reinterpret_cast<POINT*>(&Box), 2);
        *Left = Box.left;
        *Top = Box.top;
        *Width = Box.right - Box.left;
        *Height = Box.bottom - Box.top;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_accChildCount(LONG* Count) override {
        if (!Count)
            return E_POINTER;
        *Count = FStandardChildren + LONG(FDrawn.size());
        return S_OK;
    }
    // The labels and pictures are simple elements, known by their numbers.
    HRESULT STDMETHODCALLTYPE get_accChild(VARIANT Child, IDispatch** Found) override {
        if (!DrawnChild(Child))
            return FStandard->get_accChild(Child, Found);
        if (!Found)
            return E_POINTER;
        *Found = nullptr;
        // S_FALSE with a null object tells the caller that the child has no object of its own and
        // must be asked about through this one by number.
        return S_FALSE;
    }
    // Where the desktop finds the window itself, the topmost label or picture there.
    HRESULT STDMETHODCALLTYPE accHitTest(LONG Left, LONG Top, VARIANT* Child) override {
        const HRESULT Result = FStandard->accHitTest(Left, Top, Child);
        // A failure, a miss or a hit on another child stands as it is; only a hit on the window
        // itself is refined.
        if (Result != S_OK || !Child || Child->vt != VT_I4 || Child->lVal != CHILDID_SELF)
            return Result;
        // Runs from the last control to the first, so the later one wins where two overlap. The
        // decrement sits in the condition because the unsigned index could not go below 0 to end
        // the loop.
        for (std::size_t Index = FDrawn.size(); Index-- > 0;) {
            const TControl& Drawn = *FDrawn[Index];
            POINT At{Left, Top};
            ScreenToClient(Drawn.Native().Parent, &At);
            if (Drawn.Showing() && PtInRect(&Drawn.Native().Box, At)) {
                Child->lVal = FStandardChildren + 1 + LONG(Index);
                break;
            }
        }
        return S_OK;
    }

    // The rest is the standard object's; a label or picture has none of it.
    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* Count) override {
        return FStandard->GetTypeInfoCount(Count);
    }
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT Index, LCID Locale, ITypeInfo** Info) override {
        return FStandard->GetTypeInfo(Index, Locale, Info);
    }
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID Id, LPOLESTR* Names, UINT Count, LCID Locale,
                                            DISPID* Ids) override {
        return FStandard->GetIDsOfNames(Id, Names, Count, Locale, Ids);
    }
    HRESULT STDMETHODCALLTYPE Invoke(DISPID Member, REFIID Id, LCID Locale, WORD Flags,
                                     DISPPARAMS* Parameters, VARIANT* Result, EXCEPINFO* Exception,
                                     UINT* Wrong) override {
        return FStandard->Invoke(Member, Id, Locale, Flags, Parameters, Result, Exception, Wrong);
    }
    HRESULT STDMETHODCALLTYPE get_accParent(IDispatch** Parent) override {
        return FStandard->get_accParent(Parent);
    }
    HRESULT STDMETHODCALLTYPE get_accValue(VARIANT Child, BSTR* Value) override {
        return DrawnChild(Child) ? DISP_E_MEMBERNOTFOUND : FStandard->get_accValue(Child, Value);
    }
    HRESULT STDMETHODCALLTYPE get_accDescription(VARIANT Child, BSTR* Description) override {
        if (DrawnChild(Child))
            return DISP_E_MEMBERNOTFOUND;
        // Falls back to the standard description for any child but the window itself, and also
        // when our own description is empty.
        if (!FOwn || !Self(Child) || FOwn->Description.empty())
            return FStandard->get_accDescription(Child, Description);
        if (!Description)
            return E_POINTER;
        *Description = Library().NewString(FOwn->Description.c_str());
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_accHelp(VARIANT Child, BSTR* Help) override {
        return DrawnChild(Child) ? DISP_E_MEMBERNOTFOUND : FStandard->get_accHelp(Child, Help);
    }
    HRESULT STDMETHODCALLTYPE get_accHelpTopic(BSTR* File, VARIANT Child, LONG* Topic) override {
        return DrawnChild(Child) ? DISP_E_MEMBERNOTFOUND
                                 : FStandard->get_accHelpTopic(File, Child, Topic);
    }
    HRESULT STDMETHODCALLTYPE get_accKeyboardShortcut(VARIANT Child, BSTR* Shortcut) override {
        return DrawnChild(Child) ? DISP_E_MEMBERNOTFOUND
                                 : FStandard->get_accKeyboardShortcut(Child, Shortcut);
    }
    HRESULT STDMETHODCALLTYPE get_accFocus(VARIANT* Focus) override {
        return FStandard->get_accFocus(Focus);
    }
    HRESULT STDMETHODCALLTYPE get_accSelection(VARIANT* Selection) override {
        return FStandard->get_accSelection(Selection);
    }
    HRESULT STDMETHODCALLTYPE get_accDefaultAction(VARIANT Child, BSTR* Action) override {
        return DrawnChild(Child) ? DISP_E_MEMBERNOTFOUND
                                 : FStandard->get_accDefaultAction(Child, Action);
    }
    HRESULT STDMETHODCALLTYPE accSelect(LONG Flags, VARIANT Child) override {
        return DrawnChild(Child) ? DISP_E_MEMBERNOTFOUND : FStandard->accSelect(Flags, Child);
    }
    HRESULT STDMETHODCALLTYPE accNavigate(LONG Direction, VARIANT Start, VARIANT* End) override {
        return DrawnChild(Start) ? DISP_E_MEMBERNOTFOUND
                                 : FStandard->accNavigate(Direction, Start, End);
    }
    HRESULT STDMETHODCALLTYPE accDoDefaultAction(VARIANT Child) override {
        return DrawnChild(Child) ? DISP_E_MEMBERNOTFOUND : FStandard->accDoDefaultAction(Child);
    }
    HRESULT STDMETHODCALLTYPE put_accName(VARIANT Child, BSTR Name) override {
        return FStandard->put_accName(Child, Name);
    }
    HRESULT STDMETHODCALLTYPE put_accValue(VARIANT Child, BSTR Value) override {
        return FStandard->put_accValue(Child, Value);
    }

private:
    ~TAccessible() override {
        if (FEnumerator)
            FEnumerator->Release();
        FStandard->Release();
    }
    IEnumVARIANT& Enumerator() {
        // The list is a snapshot taken at the first walk. The enumerator's first reference is held
        // until the destructor releases it.
        if (!FEnumerator)
            FEnumerator = new TChildren(Children());
        return *FEnumerator;
    }
    static bool Self(const VARIANT& Child) {
        return Child.vt == VT_I4 && Child.lVal == CHILDID_SELF;
    }
    // The label or picture a child number stands for; null for any other child.
    const TControl* DrawnChild(const VARIANT& Child) const {
        if (Child.vt != VT_I4)
            return nullptr;
        // Undoes the numbering: with 3 standard children and 2 drawn controls, numbers 4 and 5
        // give indexes 0 and 1, while 3 gives -1 and 0 gives -4, both outside the range and so
        // null.
        const LONG Index = Child.lVal - FStandardChildren - 1;
        return Index >= 0 && Index < LONG(FDrawn.size()) ? FDrawn[std::size_t(Index)] : nullptr;
    }
    // The standard object's children, then the labels and pictures.
    std::vector<VARIANT> Children() const {
        std::vector<VARIANT> Items(static_cast<std::size_t>(FStandardChildren));
        ULONG Fetched = 0;
        IEnumVARIANT* Standard = nullptr;
        if (SUCCEEDED(FStandard->QueryInterface(__uuidof(IEnumVARIANT),
                                                reinterpret_cast<void**>(&Standard)))) {
            Standard->Reset();
            // S_FALSE counts as success, so a partial fetch is kept. What the fetched items hold
            // passes to the TChildren made from this list.
            if (FAILED(Standard->Next(ULONG(Items.size()), Items.data(), &Fetched)))
                Fetched = 0;
            Standard->Release();
        }
        Items.resize(Fetched);
        // Fills in by number what the standard enumerator did not give, so that the list agrees
        // with get_accChildCount. With 3 standard children, 1 fetched and 2 drawn, it adds 2 and 3
        // here, then 4 and 5 below.
        for (LONG Number = LONG(Fetched) + 1; Number <= FStandardChildren; ++Number)
            Items.push_back(ChildNumber(Number));
        for (std::size_t Index = 0; Index < FDrawn.size(); ++Index)
            Items.push_back(ChildNumber(FStandardChildren + 1 + LONG(Index)));
        return Items;
    }

    IAccessible* FStandard;
    std::optional<TOwn> FOwn;
    // Borrowed from the form, in the order of its controls; their boxes and visibility are read
    // afresh at each question.
    std::vector<const TControl*> FDrawn;
    LONG FStandardChildren = 0;
    IEnumVARIANT* FEnumerator = nullptr; // made when first walked
};

// Each control by the name the platform gives it; a panel is a group only while it is a group
// of answers.
TAccessible::TOwn TAccessible::NameAndRole(const TControl& Control) {
    const std::wstring Name = Wide(AccessibleName(Control));
    switch (Control.Kind()) {
    case TControlKind::Image:
        return {Name, ROLE_SYSTEM_GRAPHIC};
    case TControlKind::Panel:
        // Asked at each call, so a panel's role can differ between two calls.
        return {Name, AnswerGroupQuestion(Control) ? ROLE_SYSTEM_GROUPING : ROLE_SYSTEM_CLIENT};
    case TControlKind::Label:
    case TControlKind::StaticText:
        return {Name, ROLE_SYSTEM_STATICTEXT};
    case TControlKind::RadioButton:
        return {Name, ROLE_SYSTEM_RADIOBUTTON};
    case TControlKind::BitBtn:
    case TControlKind::Button:
        return {Name, ROLE_SYSTEM_PUSHBUTTON};
    }
    return {Name, ROLE_SYSTEM_CLIENT};
}

} // namespace

// Returns true with Result set to the value to hand back for the request; on false, Result is
// untouched.
bool AccessibleObject(HWND Window, WPARAM WParam, LPARAM LParam, LRESULT& Result) {
    const TControl* Control = ControlOf(Window);
    const TForm* Form = Control ? &Control->Form() : FormOf(Window);
    // The object id is a 32-bit value in a possibly wider LParam; the cast compares it as the
    // signed number OBJID_CLIENT is, whether or not the upper half was sign-extended.
    if (!Form || LONG(LParam) != OBJID_CLIENT)
        return false;
    std::vector<const TControl*> Drawn;
    // Only controls without a window whose parent is this very window: those drawn on a panel are
    // listed by the panel's object, not by the form's.
    for (const auto& Child : Form->Controls())
        if (!Child->Native().Window && Child->Native().Parent == Window)
            Drawn.push_back(Child.get());
    // A window is named by its caption, as a control is, and described by its texts that say so.
    std::optional<TAccessible::TOwn> Own =
        Control ? TAccessible::NameAndRole(*Control)
        : Window == NativeWindow(*Form)
            ? TAccessible::TOwn{Wide(AccessibleName(Form->Caption())), ROLE_SYSTEM_CLIENT,
                                Wide(Form->Description())}
            : std::optional<TAccessible::TOwn>{};
    if (!Library().Loaded())
        return false;
    UseCom();
    IAccessible* Standard = nullptr;
    if (FAILED(Library().CreateStandard(Window, OBJID_CLIENT, __uuidof(IAccessible),
                                        reinterpret_cast<void**>(&Standard))))
        return false;
    auto* Accessible = new TAccessible(Standard, std::move(Own), std::move(Drawn));
    // LresultFromObject takes the reference it needs, so the creator's is released next; were it
    // to fail, that release would delete the object. The cast picks one of the two IUnknown bases,
    // without which the conversion would be ambiguous.
    Result = Library().Result(__uuidof(IAccessible), WParam, static_cast<IAccessible*>(Accessible));
    Accessible->Release();
    return true;
}

} // namespace Platform
