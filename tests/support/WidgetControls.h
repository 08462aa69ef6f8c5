#pragma once

#include <QComboBox>
#include <QLineEdit>
#include <QStringList>
#include <QTest>
#include <QWidget>
#include <algorithm>
#include <gtest/gtest.h>

namespace teran::test {

// The control of a window by its name; a missing one fails the test that asked for it.
template <typename T> T* control(const QWidget* window, const QString& name) {
    T* found = window->findChild<T*>(name);
    EXPECT_NE(found, nullptr) << name.toStdString();
    return found;
}
template <typename T> T* control(const QWidget* window, const char* name) {
    return control<T>(window, QString::fromUtf8(name));
}
template <typename T> T* control(const QWidget& window, const char* name) {
    return control<T>(&window, QString::fromUtf8(name));
}
template <typename T> T* control(const QWidget& window, const QString& name) {
    return control<T>(&window, name);
}

// The texts a combo offers, in order.
inline QStringList itemsOf(const QComboBox* box) {
    QStringList items;
    for (int i = 0; i < box->count(); ++i)
        items << box->itemText(i);
    return items;
}

// Types into a box as the user does, key by key, so that the key checks and computations run;
// Hangul comes from the input method, not as keys, and is set whole.
inline void typeKeys(QLineEdit* box, const QString& text) {
    box->setFocus();
    if (std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 128; }))
        QTest::keyClicks(box, text);
    else
        box->setText(text);
}

// Chooses the entry of the window's combo that carries `data`.
inline void chooseData(const QWidget& window, const char* combo, const QVariant& data) {
    auto* box = control<QComboBox>(window, combo);
    box->setCurrentIndex(box->findData(data));
}

} // namespace teran::test
