#pragma once

// How a key-down in the editor's document box reaches the host. Tab types a tab character and
// reaches the host with key code 0. The Alt key's own key-down is held back and makes the next
// key-down, whatever comes between, arrive as KeyDownAlt (without the shift state).
class KeyDownRules {
public:
    enum class Route {
        Held,      // nothing is raised (the Alt key itself)
        KeyDown,   // KeyDown(KeyCode, Shift)
        KeyDownAlt // KeyDownAlt(KeyCode); then altDelivered()
    };
    struct Step {
        bool typeTab = false; // the box's selection is to be replaced by a tab character
        Route route = Route::KeyDown;
    };

    // Applies the rules to one key-down of the box; a Tab's `keyCode` becomes 0.
    Step keyDown(short &keyCode);
    // KeyDownAlt has been raised: the next key is a plain one again.
    void altDelivered() { m_altPending = false; }
    // An Alt key-down was seen and no key has followed yet.
    bool altPending() const { return m_altPending; }

    static constexpr short kTab = 9;
    static constexpr short kAlt = 18;

private:
    bool m_altPending = false;
};
