-- Reemplazos de artículos
DROP TABLE IF EXISTS `Articulos_Relaciones`;
CREATE TABLE `Articulos_Relaciones` (
  `Id_ArtRelacion` BIGINT NOT NULL AUTO_INCREMENT,
  `Id_ArtMaestro` BIGINT DEFAULT NULL,
  `Id_ArtDetalle` BIGINT DEFAULT NULL,
  `FechaUpd` TIMESTAMP NULL DEFAULT CURRENT_TIMESTAMP ON UPDATE CURRENT_TIMESTAMP,
  `Estado` TINYINT UNSIGNED DEFAULT 20,
  PRIMARY KEY (`Id_ArtRelacion`),
  KEY `Inx2` (`Id_ArtMaestro`, `Estado`)
) ENGINE=InnoDB DEFAULT CHARACTER SET latin1 COLLATE latin1_spanish_ci;
