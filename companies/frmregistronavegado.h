#pragma once
// What the entity and branch maintenance forms share: one record of a dataset shown at a time,
// the navigation buttons on their own panel with "&Nueva" and "&Edita" on the right, moves only
// while nothing is being edited, and the row copied into the form's record after every move. The
// forms also share how they fill and choose in the look-up combos (id as item data) and show a
// logo.

#include "foundation/frmdlgbase.h"

#include <functional>

class QBoxLayout;
class QByteArray;
class QComboBox;
class QLabel;
class QPushButton;
class QWidget;

namespace platform {
class Dataset;
class Query;
} // namespace platform

class TFrmRegistroNavegado : public TFrmDlgBase
{
    Q_OBJECT
public:
    QWidget *PnlNavegacion;
    QPushButton *BtnPrimero;
    QPushButton *BtnAnterior;
    QPushButton *BtnSiguiente;
    QPushButton *BtnUltimo;
    QPushButton *BtnNueva;
    QPushButton *BtnEdita;

    virtual void Nueva() = 0;
    virtual void Edita() = 0;

protected:
    TFrmRegistroNavegado(QWidget *owner, const QString &caption);

    // The bar added to `raiz`. Each move of `registros` copies its row into `registro` with
    // `copiar` (no row: an empty record), shows it and leaves editing off.
    template <class R>
    void CrearBarraRegistro(QBoxLayout *raiz, platform::Query *registros, R &registro,
        void (*copiar)(const platform::Dataset &, R &))
    {
        m_copiar = [&registro, copiar](const platform::Dataset *fila) {
            if (fila)
                copiar(*fila, registro);
            else
                registro = R();
        };
        CrearBarra(raiz, registros);
    }

    // While true the buttons do not move and a move of the dataset is not shown.
    virtual bool Editando() const = 0;
    virtual void MostrarRegistro() = 0;
    virtual void HabilitarEdicion(bool habilitar) = 0;
    // The dataset's current row into the record and the controls, with editing off.
    void RegistroMovido();
    // Navigation and "&Nueva" follow `habilitar` (off while editing); "&Edita" also needs a row.
    void HabilitarBarra(bool habilitar);

private:
    void CrearBarra(QBoxLayout *raiz, platform::Query *registros);
    void Mover(void (platform::Dataset::*mover)());

    platform::Query *m_registros = nullptr;
    std::function<void(const platform::Dataset *)> m_copiar;
};

// Fills a combo from a two-column look-up (id, text), after an empty item of id 0.
void LlenarComboIds(QComboBox *cmb, platform::Query *q);
// Stands the combo on the item of the id; on the empty item when there is none.
void ElegirIdEnCombo(QComboBox *cmb, qint64 id);
// The provinces as such a look-up (Id_Provincia, Provincia), by name.
void AbrirProvincias(platform::Query *q);
// The picture scaled into the label, keeping its proportions; none when it is not a picture.
void MostrarImagenLogo(QLabel *img, const QByteArray &logo);
