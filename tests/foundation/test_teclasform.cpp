#include "foundation/teclasform.h"
#include "foundation/teclasola.h"

#include <QKeyEvent>
#include <QString>
#include <gtest/gtest.h>

namespace {

struct Caso
{
    const char *nombre;
    int tecla;
    Qt::KeyboardModifiers mods;
    bool tomada;
    QString hecho; // which rows ran, in order
};

} // namespace

// One table as a form writes it: a Ctrl row before the plain row of the same key, several keys on
// one row, a row that takes the key only sometimes.
TEST(TeclasForm, LaPrimeraFilaQueCoincideDecide)
{
    bool navegable = true;
    QString hecho;
    const auto atender = [&](int tecla, Qt::KeyboardModifiers mods) {
        const QKeyEvent ev(QEvent::KeyPress, tecla, mods);
        return AtenderTecla(&ev,
            { { Qt::Key_F2, Qt::ControlModifier, [&] { hecho += "c"; } },
                { Qt::Key_F2, [&] { hecho += "g"; } },
                { { Qt::Key_Home, Qt::Key_End },
                    [&] {
                        hecho += "m";
                        return navegable;
                    } },
                { Qt::Key_F5, [&] { hecho += "5"; } } });
    };

    const Caso casos[] = {
        { "sin modificador", Qt::Key_F2, Qt::NoModifier, true, "g" },
        { "con Ctrl", Qt::Key_F2, Qt::ControlModifier, true, "c" },
        { "Ctrl y Mayús también", Qt::Key_F2, Qt::ControlModifier | Qt::ShiftModifier, true, "c" },
        { "Mayús sola va a la fila sin modificador", Qt::Key_F2, Qt::ShiftModifier, true, "g" },
        { "una de varias teclas", Qt::Key_End, Qt::NoModifier, true, "m" },
        { "modificador en fila que no pide", Qt::Key_F5, Qt::AltModifier, true, "5" },
        { "tecla fuera de la tabla", Qt::Key_F9, Qt::NoModifier, false, "" },
    };
    for (const Caso &c : casos) {
        hecho.clear();
        EXPECT_EQ(atender(c.tecla, c.mods), c.tomada) << c.nombre;
        EXPECT_EQ(hecho, c.hecho) << c.nombre;
    }

    // A row that declines passes the key on, and no later row of the same key runs in its place.
    navegable = false;
    hecho.clear();
    EXPECT_FALSE(atender(Qt::Key_Home, Qt::NoModifier));
    EXPECT_EQ(hecho, "m");
}

// A bare-key shortcut: any modifier held leaves the key to the form, without running the row.
TEST(TeclasForm, LaTeclaSolaNoActuaConModificador)
{
    int impresiones = 0;
    const auto atender = [&](Qt::KeyboardModifiers mods) {
        const QKeyEvent ev(QEvent::KeyPress, Qt::Key_F7, mods);
        return AtenderTeclaSola(&ev, { { Qt::Key_F7, [&] { ++impresiones; } } });
    };
    EXPECT_TRUE(atender(Qt::NoModifier));
    for (const Qt::KeyboardModifiers mods :
        { Qt::ShiftModifier, Qt::ControlModifier, Qt::AltModifier })
        EXPECT_FALSE(atender(mods));
    EXPECT_EQ(impresiones, 1);
}
