-- Comprobantes numerados que se guardan sin borrador (VEP, inventarios, movimientos entre
-- depósitos): quien guarda da una marca propia, la misma en cada intento de guardar una misma
-- cosa, y la grabación escribe su fila en la misma unidad que el comprobante. Si se pierde la
-- respuesta del servidor, la marca dice si el comprobante quedó guardado y cuál es; la clave
-- impide que otro intento con la misma marca guarde un segundo comprobante.
DROP TABLE IF EXISTS `ComprobantesGrabaciones`;
CREATE TABLE `ComprobantesGrabaciones` (
  `Marca` CHAR(36) NOT NULL,
  `Id_Comprobante` BIGINT NOT NULL,
  `FechaHora` DATETIME DEFAULT NULL,
  `Usuario` VARCHAR(20) DEFAULT NULL,
  PRIMARY KEY (`Marca`),
  KEY `Inx2` (`Id_Comprobante`)
) ENGINE=InnoDB DEFAULT CHARACTER SET latin1 COLLATE latin1_spanish_ci;
