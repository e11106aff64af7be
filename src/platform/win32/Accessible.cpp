#include "Native.h"

#include <oleacc.h>

#include <atomic>

namespace Platform {
namespace {

// What a screen reader learns of a control we draw ourselves: the desktop's own account of its
// window (place, state, focus, parent), with the name and role the desktop cannot know.
class TAccessible final : public IAccessible {
public:
    TAccessible(IAccessible* Standard, std::wstring Name, LONG Role)
        : FStandard(Standard), FName(std::move(Name)), FRole(Role) {}

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID Id, void** Object) override {
        if (!Object)
            return E_POINTER;
        if (Id == __uuidof(IUnknown) || Id == __uuidof(IDispatch) || Id == __uuidof(IAccessible)) {
            *Object = static_cast<IAccessible*>(this);
            AddRef();
            return S_OK;
        }
        // Anything more, such as IEnumVARIANT for the children, is the standard object's.
        return FStandard->QueryInterface(Id, Object);
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ++FReferences; }
    ULONG STDMETHODCALLTYPE Release() override {
        const ULONG Left = --FReferences;
        if (Left == 0)
            delete this;
        return Left;
    }

    HRESULT STDMETHODCALLTYPE get_accName(VARIANT Child, BSTR* Name) override {
        if (!Self(Child))
            return FStandard->get_accName(Child, Name);
        if (!Name)
            return E_POINTER;
        *Name = FName.empty() ? nullptr : SysAllocString(FName.c_str());
        return FName.empty() ? S_FALSE : S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_accRole(VARIANT Child, VARIANT* Role) override {
        if (!Self(Child))
            return FStandard->get_accRole(Child, Role);
        if (!Role)
            return E_POINTER;
        Role->vt = VT_I4;
        Role->lVal = FRole;
        return S_OK;
    }

    // The rest is the standard object's.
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
    HRESULT STDMETHODCALLTYPE get_accChildCount(LONG* Count) override {
        return FStandard->get_accChildCount(Count);
    }
    HRESULT STDMETHODCALLTYPE get_accChild(VARIANT Child, IDispatch** Found) override {
        return FStandard->get_accChild(Child, Found);
    }
    HRESULT STDMETHODCALLTYPE get_accValue(VARIANT Child, BSTR* Value) override {
        return FStandard->get_accValue(Child, Value);
    }
    HRESULT STDMETHODCALLTYPE get_accDescription(VARIANT Child, BSTR* Description) override {
        return FStandard->get_accDescription(Child, Description);
    }
    HRESULT STDMETHODCALLTYPE get_accState(VARIANT Child, VARIANT* State) override {
        return FStandard->get_accState(Child, State);
    }
    HRESULT STDMETHODCALLTYPE get_accHelp(VARIANT Child, BSTR* Help) override {
        return FStandard->get_accHelp(Child, Help);
    }
    HRESULT STDMETHODCALLTYPE get_accHelpTopic(BSTR* File, VARIANT Child, LONG* Topic) override {
        return FStandard->get_accHelpTopic(File, Child, Topic);
    }
    HRESULT STDMETHODCALLTYPE get_accKeyboardShortcut(VARIANT Child, BSTR* Shortcut) override {
        return FStandard->get_accKeyboardShortcut(Child, Shortcut);
    }
    HRESULT STDMETHODCALLTYPE get_accFocus(VARIANT* Focus) override {
        return FStandard->get_accFocus(Focus);
    }
    HRESULT STDMETHODCALLTYPE get_accSelection(VARIANT* Selection) override {
        return FStandard->get_accSelection(Selection);
    }
    HRESULT STDMETHODCALLTYPE get_accDefaultAction(VARIANT Child, BSTR* Action) override {
        return FStandard->get_accDefaultAction(Child, Action);
    }
    HRESULT STDMETHODCALLTYPE accSelect(LONG Flags, VARIANT Child) override {
        return FStandard->accSelect(Flags, Child);
    }
    HRESULT STDMETHODCALLTYPE accLocation(LONG* Left, LONG* Top, LONG* Width, LONG* Height,
                                          VARIANT Child) override {
        return FStandard->accLocation(Left, Top, Width, Height, Child);
    }
    HRESULT STDMETHODCALLTYPE accNavigate(LONG Direction, VARIANT Start, VARIANT* End) override {
        return FStandard->accNavigate(Direction, Start, End);
    }
    HRESULT STDMETHODCALLTYPE accHitTest(LONG Left, LONG Top, VARIANT* Child) override {
        return FStandard->accHitTest(Left, Top, Child);
    }
    HRESULT STDMETHODCALLTYPE accDoDefaultAction(VARIANT Child) override {
        return FStandard->accDoDefaultAction(Child);
    }
    HRESULT STDMETHODCALLTYPE put_accName(VARIANT Child, BSTR Name) override {
        return FStandard->put_accName(Child, Name);
    }
    HRESULT STDMETHODCALLTYPE put_accValue(VARIANT Child, BSTR Value) override {
        return FStandard->put_accValue(Child, Value);
    }

private:
    ~TAccessible() { FStandard->Release(); }
    static bool Self(const VARIANT& Child) {
        return Child.vt == VT_I4 && Child.lVal == CHILDID_SELF;
    }

    IAccessible* FStandard;
    std::wstring FName;
    LONG FRole;
    std::atomic<ULONG> FReferences = 1;
};

// A picture is named by what it shows, a button by its caption.
std::pair<std::wstring, LONG> NameAndRole(const TControl& Control) {
    switch (Control.Kind()) {
    case TControlKind::Image:
        return {Wide(Control.Native().Definition.Description.value_or(std::string{})),
                ROLE_SYSTEM_GRAPHIC};
    case TControlKind::Panel:
        return {{}, ROLE_SYSTEM_GROUPING};
    default: {
        std::wstring Caption = Wide(Control.Caption());
        const auto Inside = Caption.find_first_not_of(L' ');
        Caption = Inside == std::wstring::npos
                      ? std::wstring{}
                      : Caption.substr(Inside, Caption.find_last_not_of(L' ') - Inside + 1);
        return {Caption, ROLE_SYSTEM_PUSHBUTTON};
    }
    }
}

} // namespace

bool AccessibleObject(HWND Window, WPARAM WParam, LPARAM LParam, LRESULT& Result) {
    const TControl* Control = ControlOf(Window);
    if (!Control || LONG(LParam) != OBJID_CLIENT)
        return false;
    UseCom();
    IAccessible* Standard = nullptr;
    if (FAILED(CreateStdAccessibleObject(Window, OBJID_CLIENT, __uuidof(IAccessible),
                                         reinterpret_cast<void**>(&Standard))))
        return false;
    auto [Name, Role] = NameAndRole(*Control);
    auto* Accessible = new TAccessible(Standard, std::move(Name), Role);
    Result = LresultFromObject(__uuidof(IAccessible), WParam, Accessible);
    Accessible->Release();
    return true;
}

} // namespace Platform
