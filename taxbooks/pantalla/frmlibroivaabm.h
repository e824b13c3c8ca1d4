#pragma once
// "ABM Formatos Libro IVA": the list of VAT-book formats, with new, edit and delete.

#include "foundation/mensajes.h"
#include "platform/datagridfwd.h"

#include <QDialog>

class QPushButton;

class TFrmLibroIVAABM : public QDialog
{
    Q_OBJECT
public:
    explicit TFrmLibroIVAABM(QWidget *owner = nullptr);

    platform::Query *MyQFormatos;
    platform::DataGrid *DBGrid;
    QPushButton *BtnNueva;
    QPushButton *BtnEdita;
    QPushButton *BtnBorrar;
    QPushButton *BtnSalir;

    // Reads the formats again, staying on that id when it is still there.
    void Abrir(qint64 id = 0);
    qint64 IdActual() const;
    void Nueva();
    void Edita();
    void Borrar();

protected:
    void keyPressEvent(QKeyEvent *ev) override;

private:
    void HabilitarBotones();
};

void MostrarFormatosLibroIVA();
