#pragma once
// "Preferences": the dialog loaded from the window's state, and on "&Apply" the state changed, the
// settings written and the tabs, the list and the tray shown anew. "Cl&ose" changes nothing.
namespace varnelo {

class CommandContext;
struct Preferences;

class PreferencesCommand {
public:
    explicit PreferencesCommand(const CommandContext& context) : c_(context) {}
    void openPreferences();

private:
    Preferences current() const;
    void apply(const Preferences& chosen);

    const CommandContext& c_;
};

}  // namespace varnelo
