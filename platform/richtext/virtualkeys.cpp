/*
 * Maps between Qt key codes and Windows virtual-key codes. Letters, digits and function keys map
 * by offset; every other key is found in one of two tables.
 */
#include "richtext/virtualkeys.h"

#include <Qt>
#include <iterator>

namespace ctl {

namespace {

struct KeyPair {
    int qt;
    int vk;
};

// Keys whose code is not a letter, a digit or a function key.
constexpr KeyPair kKeys[] = {
    {Qt::Key_Backspace, 0x08},    {Qt::Key_Tab, 0x09},         {Qt::Key_Backtab, 0x09},
    {Qt::Key_Return, 0x0D},       {Qt::Key_Enter, 0x0D},       {Qt::Key_Shift, 0x10},
    {Qt::Key_Control, 0x11},      {Qt::Key_Alt, 0x12},         {Qt::Key_Pause, 0x13},
    {Qt::Key_CapsLock, 0x14},     {Qt::Key_Escape, 0x1B},      {Qt::Key_Space, 0x20},
    {Qt::Key_PageUp, 0x21},       {Qt::Key_PageDown, 0x22},    {Qt::Key_End, 0x23},
    {Qt::Key_Home, 0x24},         {Qt::Key_Left, 0x25},        {Qt::Key_Up, 0x26},
    {Qt::Key_Right, 0x27},        {Qt::Key_Down, 0x28},        {Qt::Key_Print, 0x2C},
    {Qt::Key_Insert, 0x2D},       {Qt::Key_Delete, 0x2E},      {Qt::Key_Meta, 0x5B},
    {Qt::Key_Menu, 0x5D},         {Qt::Key_NumLock, 0x90},     {Qt::Key_ScrollLock, 0x91},
    {Qt::Key_Semicolon, 0xBA},    {Qt::Key_Equal, 0xBB},       {Qt::Key_Comma, 0xBC},
    {Qt::Key_Minus, 0xBD},        {Qt::Key_Period, 0xBE},      {Qt::Key_Slash, 0xBF},
    {Qt::Key_QuoteLeft, 0xC0},    {Qt::Key_BracketLeft, 0xDB}, {Qt::Key_Backslash, 0xDC},
    {Qt::Key_BracketRight, 0xDD}, {Qt::Key_Apostrophe, 0xDE},
};

// Keys of the numeric keypad other than its digits.
constexpr KeyPair kKeypad[] = {
    {Qt::Key_Asterisk, 0x6A}, {Qt::Key_Plus, 0x6B},  {Qt::Key_Minus, 0x6D},
    {Qt::Key_Period, 0x6E},   {Qt::Key_Slash, 0x6F}, {Qt::Key_Enter, 0x0D},
};

} // namespace

// Letters A to Z map to 0x41 onward, and F1 to F24 map to 0x70 through 0x87. Digits map to 0x30
// onward, or to 0x60 onward on the keypad, so keypad 5 gives 0x65.
int VirtualKeys::fromQt(int qtKey, bool keypad)
{
    if (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z)
        return 0x41 + (qtKey - Qt::Key_A);
    if (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9)
        return (keypad ? 0x60 : 0x30) + (qtKey - Qt::Key_0);
    if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F24)
        return 0x70 + (qtKey - Qt::Key_F1);
    // The keypad table is searched first, so keypad minus gives 0x6D rather than the main
    // keyboard's 0xBD.
    if (keypad)
        for (const KeyPair &k : kKeypad)
            if (k.qt == qtKey)
                return k.vk;
    for (const KeyPair &k : kKeys)
        if (k.qt == qtKey)
            return k.vk;
    return 0;
}

// Keypad digits 0x60 to 0x69 fold into the same Qt digit keys as 0x30 to 0x39.
int VirtualKeys::toQt(int virtualKey)
{
    if (virtualKey >= 0x41 && virtualKey <= 0x5A)
        return Qt::Key_A + (virtualKey - 0x41);
    if (virtualKey >= 0x30 && virtualKey <= 0x39)
        return Qt::Key_0 + (virtualKey - 0x30);
    if (virtualKey >= 0x60 && virtualKey <= 0x69)
        return Qt::Key_0 + (virtualKey - 0x60);
    if (virtualKey >= 0x70 && virtualKey <= 0x87)
        return Qt::Key_F1 + (virtualKey - 0x70);
    // Where several Qt keys share a code, the first entry in kKeys wins: 0x09 gives Key_Tab and
    // 0x0D gives Key_Return.
    for (const KeyPair &k : kKeys)
        if (k.vk == virtualKey)
            return k.qt;
    // Reached only for keypad codes missing from kKeys, such as 0x6A, which gives Key_Asterisk.
    for (const KeyPair &k : kKeypad)
        if (k.vk == virtualKey)
            return k.qt;
    return 0;
}

} // namespace ctl
