-- Rubros de los movimientos de caja.
DROP TABLE IF EXISTS CajaRubros;
CREATE TABLE CajaRubros (
    Tipo VARCHAR(1) NOT NULL,
    Nombre_Pas VARCHAR(30) NULL DEFAULT NULL,
    Nombre CHAR(10) NULL DEFAULT NULL,
    Activo BOOLEAN NOT NULL DEFAULT TRUE,
    PRIMARY KEY (Tipo)
) ENGINE=InnoDB CHARACTER SET latin1 COLLATE latin1_spanish_ci;

INSERT INTO CajaRubros (Tipo, Nombre_Pas, Nombre) VALUES
('A', 'RubroAporteA', 'Aporte'),
('B', 'RubroCambios', 'Cambio'),
('C', 'RubroFacturaCC', 'CtaCte'),
('U', 'RubroCobrosDelegados', 'Delegado'),
('E', 'RubroPagos', 'Pago'),
('F', 'RubroFactura', 'Factura'),
('J', 'RubroCobros', 'Cobro'),
('K', 'RubroRetiroD', 'Retiro'),
('R', 'RubroRetiroA', 'Retiro'),
('S', 'RubroAporteD', 'Aporte'),
('V', 'RubroRetencionIVA', 'Retención'),
('I', 'RubroRetencionIB', 'Retención'),
('G', 'RubroRetencionGanancia', 'Retención'),
('H', 'RubroRetiroCheque', 'Retiro'),
('T', 'RubroTransferencia', 'Transfer'),
('P', 'RubroRetencionPatronal', 'Retención'),
('Q', 'RubroTransferenciaBancaria', 'Trf-Bco'),
('Z', 'RubroOtraRetencion', 'Retención');
