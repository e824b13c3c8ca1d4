#pragma once
// "Notas Artículo": the notes of an article, browsed, added, edited and deleted (by state).

#include "foundation/mensajes.h"
#include "foundation/qtwidgetsfwd.h"

#include <QDialog>
#include <QList>

class TFrmArticuloMensajes : public QDialog
{
    Q_OBJECT
public:
    explicit TFrmArticuloMensajes(qint64 idArticulo, QWidget *owner = nullptr);

    qint64 IdArticulo;
    QLabel *LblCantidad;
    QGroupBox *GrpMensaje;
    QPlainTextEdit *EdMensaje;
    QPushButton *BtnPrimero, *BtnAnterior, *BtnSiguiente, *BtnUltimo, *BtnNuevo, *BtnEdita,
        *BtnElimina, *BtnAceptar;

    void Cargar(); // goes to the last note
    void Mover(int posicion); // 0-based
    int Posicion() const { return m_pos; }
    // Saves the note being added or edited; the form stays open.
    void Aceptar();

protected:
    void keyPressEvent(QKeyEvent *ev) override;

private:
    void Botones();
    struct Nota
    {
        qint64 id;
        QString texto;
    };
    QList<Nota> m_notas;
    int m_pos = -1;
    enum { Viendo, Agregando, Editando } m_modo = Viendo;
};

void MostrarNotasArticulo(qint64 idArticulo);

// "Observaciones Descripción Adicional": the three extra description lines of the article (by
// its id); "&Aceptar" saves, "&Cancelar" discards.
class TFrmArticulosABMDescripcionAdicional : public QDialog
{
    Q_OBJECT
public:
    explicit TFrmArticulosABMDescripcionAdicional(qint64 idArticulo, QWidget *owner = nullptr);
    QLineEdit *EdRenglon[3];
    QPushButton *BtnAceptar, *BtnCancelar;

private:
    qint64 m_id;
};

void MostrarDescripcionAdicional(qint64 idArticulo);
