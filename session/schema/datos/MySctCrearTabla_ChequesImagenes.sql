-- Imágenes de cheques (los bytes JPEG o PNG en la fila; FileNameServer es sólo un rótulo)
DROP TABLE IF EXISTS `Cheques_Imagenes`;
CREATE TABLE `Cheques_Imagenes` (
  `Id_ChqImagenes` INT NOT NULL AUTO_INCREMENT,
  `Id_Cheque` BIGINT DEFAULT NULL,
  `FechaHoraAlta` TIMESTAMP NULL DEFAULT CURRENT_TIMESTAMP,
  `Frente` BOOLEAN DEFAULT TRUE,
  `FileNameServer` VARCHAR(180) DEFAULT NULL,
  `Id_Usuario` INT DEFAULT NULL,
  `Estado` TINYINT UNSIGNED DEFAULT 20,
  `Imagen` LONGBLOB,
  PRIMARY KEY (`Id_ChqImagenes`),
  KEY `Inx1` (`Id_Cheque`, `Frente`)
) ENGINE=InnoDB DEFAULT CHARACTER SET utf8mb4 COLLATE utf8mb4_unicode_ci;
