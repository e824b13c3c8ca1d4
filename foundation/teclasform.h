#pragma once
// A form's keys written as data: a table of keys (with the modifiers they need) and the action
// each runs. The form answers its key hook with the table,
//
//     return AtenderTecla(ev, { { Qt::Key_F7, [this] { Imprimir(); } },
//                               { Qt::Key_F2, Qt::ControlModifier, [this] { Comprobantes(); } },
//                               { Qt::Key_F2, [this] { Grabar(); } },
//                               { { Qt::Key_Home, Qt::Key_End }, [this] { return Mover(); } } })
//         || TFrmDlgBase::TeclaDialogo(ev);
//
// instead of a switch: the rows are checked in order and the first whose key and modifiers match
// decides, so a row that needs Ctrl goes before the plain row of the same key.

#include <QList>
#include <Qt>
#include <functional>
#include <initializer_list>
#include <type_traits>
#include <utility>

class QKeyEvent;

class TTeclaForm
{
public:
    // An action that returns nothing takes the key; one that returns bool says whether it took it
    // (false passes the key on, as when the row were not there).
    template <class F>
    TTeclaForm(int tecla, F &&accion)
        : TTeclaForm({ tecla }, Qt::NoModifier, std::forward<F>(accion))
    { }
    template <class F>
    TTeclaForm(std::initializer_list<int> teclas, F &&accion)
        : TTeclaForm(teclas, Qt::NoModifier, std::forward<F>(accion))
    { }
    // The row acts only while all of `con` are held (others may be held too).
    template <class F>
    TTeclaForm(int tecla, Qt::KeyboardModifiers con, F &&accion)
        : TTeclaForm({ tecla }, con, std::forward<F>(accion))
    { }
    template <class F>
    TTeclaForm(std::initializer_list<int> teclas, Qt::KeyboardModifiers con, F &&accion)
        : m_teclas(teclas)
        , m_con(con)
        , m_accion(Envolver(std::forward<F>(accion)))
    { }

private:
    friend bool AtenderTecla(const QKeyEvent *ev, const QList<TTeclaForm> &tabla);

    template <class F> static std::function<bool()> Envolver(F &&accion)
    {
        if constexpr (std::is_void_v<std::invoke_result_t<F &>>)
            return [a = std::forward<F>(accion)]() mutable {
                a();
                return true;
            };
        else
            return std::forward<F>(accion);
    }

    QList<int> m_teclas;
    Qt::KeyboardModifiers m_con;
    std::function<bool()> m_accion;
};

// Runs the first row of `tabla` that matches the key pressed and returns its answer; false when
// no row matches.
bool AtenderTecla(const QKeyEvent *ev, const QList<TTeclaForm> &tabla);
