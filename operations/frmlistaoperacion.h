#pragma once
// A list of one kind of operation record (subscriptions, production orders): the grid of its
// query, "Nuevo", "&Edita", "&Elimina" and the exit button, the count in the status bar and F2 to
// accept. The form keeps its query under its own name and writes what each button does.

#include "platform/datagridfwd.h"

#include <QDialog>
#include <QList>
#include <QPair>
#include <QString>

class QPushButton;
class QStatusBar;

class TFrmListaOperacion : public QDialog
{
    Q_OBJECT
public:
    platform::DataGrid *DBGrid;
    QPushButton *BtnNuevo;
    QPushButton *BtnEdita;
    QPushButton *BtnElimina;
    QPushButton *BtnSalir;
    QStatusBar *Estado;

protected:
    // The query (named for tests), the captions of the first and last buttons, whether the exit
    // button accepts (else it rejects), the column of the record's id and the count's caption
    // ("Abonos mostrados : ").
    TFrmListaOperacion(QWidget *padre, const char *nombreConsulta, const QString &textoNuevo,
        const QString &textoSalir, bool salirAcepta, const QString &campoId,
        const QString &rotuloCantidad);

    virtual void Nuevo() = 0;
    virtual void Editar() = 0;
    virtual void Eliminar() = 0;

    // The query just opened shown in these columns, standing on the row of id when it is listed
    // (else on the first row).
    void MostrarFilas(
        const QList<QPair<QString, QString>> &columnas, const QString &estirar, qint64 id);
    // The id of the current row (0 with none).
    qint64 IdFila() const;

    void keyPressEvent(QKeyEvent *ev) override;

    platform::Query *const Consulta;

private:
    void filaMovida();

    const QString m_campoId;
    const QString m_rotuloCantidad;
};
