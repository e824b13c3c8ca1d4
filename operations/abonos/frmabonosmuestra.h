#pragma once
// "Abonos disponibles": the subscriptions of the entity, the way into their editor (new, edit,
// delete).

#include "operations/frmlistaoperacion.h"

class TFrmAbonosMuestra : public TFrmListaOperacion
{
    Q_OBJECT
public:
    explicit TFrmAbonosMuestra(QWidget *padre = nullptr);

    platform::Query *MyQAbonos;

    // The list, standing on the id when it is listed (else on the first row).
    void Abrir(qint32 idAbono = 0);
    void Nuevo() override;
    void Editar() override;
    void Eliminar() override;
    qint32 IdAbonoActual() const;
};

// The browser with that caption ("Abonos disponibles" when empty), on the id when not 0; on OK
// the current subscription's id. The modal result.
int MostrarAbonos(const QString &titulo, qint32 &idAbono);
