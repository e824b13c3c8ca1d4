-- Clases de punto de venta: cómo obtienen validez sus comprobantes.
DROP TABLE IF EXISTS PuntosDeVentas_Clases;
CREATE TABLE PuntosDeVentas_Clases (
  Id_PtoVtaClase TINYINT NOT NULL,
  MetodoEmision VARCHAR(60),
  PRIMARY KEY (Id_PtoVtaClase)
) ENGINE=InnoDB DEFAULT CHARACTER SET latin1 COLLATE latin1_spanish_ci;

INSERT INTO PuntosDeVentas_Clases (Id_PtoVtaClase, MetodoEmision) VALUES
  (1, 'Form.Imprenta'),
  (2, 'Impresora Fiscal'),
  (3, 'Form.Imprenta Exportación'),
  (4, 'Factura Electrónica WebService'),
  (5, 'Factura Electrónica Exportación WebService'),
  (6, 'Ticketeadora Comandera');
