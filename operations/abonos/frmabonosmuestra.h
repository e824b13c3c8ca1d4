#pragma once
// "Abonos disponibles": the subscriptions of the entity, the way into their editor (new, edit,
// delete).

#include <QDialog>

class QPushButton;
class QStatusBar;
namespace platform {
class DataGrid;
class Query;
} // namespace platform

class TFrmAbonosMuestra : public QDialog
{
    Q_OBJECT
public:
    explicit TFrmAbonosMuestra(QWidget *padre = nullptr);

    platform::Query *MyQAbonos;
    platform::DataGrid *DBGrid;
    QPushButton *BtnNuevo;
    QPushButton *BtnEdita;
    QPushButton *BtnElimina;
    QPushButton *BtnSalir;
    QStatusBar *Estado;

    // The list, standing on the id when it is listed (else on the first row).
    void Abrir(qint32 idAbono = 0);
    void Nuevo();
    void Editar();
    void Eliminar();
    qint32 IdAbonoActual() const;

protected:
    void keyPressEvent(QKeyEvent *ev) override;

private:
    void filaMovida();
};

// The browser with that caption ("Abonos disponibles" when empty), on the id when not 0; on OK
// the current subscription's id. The modal result.
int MostrarAbonos(const QString &titulo, qint32 &idAbono);
