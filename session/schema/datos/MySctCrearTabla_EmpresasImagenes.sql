-- Imágenes de empresas
DROP TABLE IF EXISTS `Empresas_Imagenes`;
CREATE TABLE `Empresas_Imagenes` (
  `Id_EmpImagenes` BIGINT NOT NULL AUTO_INCREMENT,
  `Id_Empresa` BIGINT DEFAULT NULL,
  `FechaHoraAlta` TIMESTAMP NULL DEFAULT CURRENT_TIMESTAMP,
  `Estado` TINYINT UNSIGNED DEFAULT 20,
  PRIMARY KEY (`Id_EmpImagenes`),
  KEY `Inx2` (`Id_Empresa`, `Estado`)
) ENGINE=InnoDB DEFAULT CHARACTER SET latin1 COLLATE latin1_spanish_ci;
