// Errors of slots travel back to the code that emitted, around Qt's signal
// code, which must not be left by an exception.
#include <QObject>
#include <functional>
#include <gtest/gtest.h>
#include <stdexcept>
#include <string>
#include <vector>

#include "navigation/SlotError.h"

using namespace stampwell;

namespace {

// Emits objectNameChanged, a plain signal of every QObject.
void emitThrough(QObject& sender, const char* name)
{
    SlotError::raiseAfter([&] { sender.setObjectName(QString::fromLatin1(name)); });
}

std::string raised(const std::function<void()>& fn)
{
    try {
        fn();
    } catch (const std::exception& e) {
        return e.what();
    }
    return {};
}

}  // namespace

TEST(SlotErrorTest, AnErrorOfASlotLeavesTheEmitterAfterEverySlotRan)
{
    QObject sender;
    std::vector<std::string> ran;
    QObject::connect(&sender, &QObject::objectNameChanged, [&] {
        SlotError::carry([&] {
            ran.push_back("first");
            throw std::runtime_error("I/O error 21");
        });
    });
    QObject::connect(&sender, &QObject::objectNameChanged, [&] { ran.push_back("second"); });
    EXPECT_EQ(raised([&] { emitThrough(sender, "a"); }), "I/O error 21");
    EXPECT_EQ(ran, (std::vector<std::string>{"first", "second"}));
    // Nothing stays behind for the next emit.
    EXPECT_EQ(raised([] { SlotError::raiseAfter([] {}); }), "");
}

TEST(SlotErrorTest, TheFirstErrorIsRaised)
{
    QObject sender;
    for (const char* text : {"first", "second"})
        QObject::connect(&sender, &QObject::objectNameChanged,
                         [text] { SlotError::carry([text] { throw std::runtime_error(text); }); });
    EXPECT_EQ(raised([&] { emitThrough(sender, "a"); }), "first");
}

TEST(SlotErrorTest, NestedEmitsRaiseTheirOwnSlotsErrors)
{
    QObject outer;
    QObject inner;
    QObject::connect(&inner, &QObject::objectNameChanged,
                     [] { SlotError::carry([] { throw std::runtime_error("inner"); }); });
    bool handled = false;
    // A slot that handles the inner emit's error: the outer emit raises none.
    QObject::connect(&outer, &QObject::objectNameChanged, [&] {
        SlotError::carry([&] {
            try {
                emitThrough(inner, "x");
            } catch (const std::runtime_error&) {
                handled = true;
            }
        });
    });
    EXPECT_EQ(raised([&] { emitThrough(outer, "a"); }), "");
    EXPECT_TRUE(handled);

    // A slot that lets it pass: it reaches the outer emitter.
    QObject passing;
    QObject::connect(&passing, &QObject::objectNameChanged,
                     [&] { SlotError::carry([&] { emitThrough(inner, "y"); }); });
    EXPECT_EQ(raised([&] { emitThrough(passing, "a"); }), "inner");
}

TEST(SlotErrorTest, NoErrorNoRaise)
{
    QObject sender;
    int calls = 0;
    QObject::connect(&sender, &QObject::objectNameChanged, [&] { SlotError::carry([&] { ++calls; }); });
    EXPECT_EQ(raised([&] { emitThrough(sender, "a"); }), "");
    EXPECT_EQ(calls, 1);
}
