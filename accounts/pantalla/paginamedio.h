#pragma once
// One page of the composition form over one work table: a grid of its rows and the edit controls
// of the current row, bound to the table's columns by name. The form's detail panel ("&Nuevo",
// "&Grabar", "&Cancelar", "&Elimina", navigation) acts on the page in front; a row is written to
// its work table only by "&Grabar", one statement with its values bound.

#include "foundation/kzfechas.h"

#include <QString>
#include <QVariant>
#include <QWidget>
#include <functional>
#include <vector>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLineEdit;
class QTableWidget;
class TEditImporte;

class TPaginaMedio : public QWidget
{
    Q_OBJECT
public:
    enum class TTipo { Texto, Importe, Fecha, Entero, Logico };
    struct TColumnaGrilla
    {
        QString titulo;
        QString columna;
        TTipo tipo = TTipo::Texto;
    };

    TPaginaMedio(
        QWidget *padre, const char *nombre, const char *tabla, std::vector<TColumnaGrilla> grilla);

    const char *Tabla() const { return m_tabla; }
    QTableWidget *Grilla;
    // Where the page puts its edit controls (a form layout of its own, below the grid).
    QWidget *Controles;

    // Binds an edit control to a column: its value is loaded with the row and written by
    // "&Grabar"; typing into it puts the current row in edit.
    void Enlazar(const QString &columna, QLineEdit *e);
    void Enlazar(const QString &columna, TEditImporte *e);
    void Enlazar(const QString &columna, QDateEdit *e);
    // The item's data is the value (a whole number, or a text).
    void Enlazar(const QString &columna, QComboBox *e, TTipo tipo = TTipo::Entero);
    void Enlazar(const QString &columna, QCheckBox *e);
    // A value written with every row that has no control (fixed ids, names filled by code).
    void FijarValor(const QString &columna, const QVariant &valor, TTipo tipo);
    QVariant Valor(const QString &columna) const;

    // The row's defaults of "&Nuevo"; the checks of "&Grabar" (false after its message);
    // what follows a post or a delete.
    std::function<void()> Defectos;
    std::function<bool()> Validar;
    std::function<void()> TrasCambio;
    QString PreguntaEliminar;
    // A page whose rows are added by its own buttons, never typed in: its controls stay enabled.
    bool SiempreHabilitada = false;

    int Filas() const;
    qint64 IdActual() const; // 0 without rows
    bool Editando() const { return m_editando; }
    bool Modificado() const { return m_modificado; }
    void HabilitarEdicion(bool habilitar);

    void Refrescar(qint64 posicionar = 0);
    void Nuevo();
    // True when the row was written (or nothing was being edited).
    bool Grabar();
    void Cancelar();
    void Eliminar();
    void Mover(int fila);
    // The current row put in edit (a value changed by code).
    void Editar();

signals:
    void EstadoCambiado();

private:
    struct TEnlace
    {
        QString columna;
        TTipo tipo;
        QWidget *control;
    };
    void MostrarFila();
    void AlTipear();
    QVariant LeerControl(const TEnlace &e) const;
    void EscribirControl(const TEnlace &e, const QVariant &v);

    const char *m_tabla;
    std::vector<TColumnaGrilla> m_grilla;
    std::vector<TEnlace> m_enlaces;
    struct TFijo
    {
        QString columna;
        QVariant valor;
        TTipo tipo;
    };
    std::vector<TFijo> m_fijos;
    bool m_editando = false;
    bool m_modificado = false;
    bool m_cargando = false;
    qint64 m_idEditando = 0; // 0 while inserting
};
